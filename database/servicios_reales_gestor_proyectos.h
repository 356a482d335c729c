// Fills the project manager's services table with the real operations of the project database
// files, the plans and placed-products tables and the calculation set-up. Start-up calls it once
// the data module exists; members it does not know are left as they were.
#pragma once

void PonServiciosRealesGestorProyectos();
