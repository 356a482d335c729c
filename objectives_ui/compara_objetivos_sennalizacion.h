// The comparison of two signage objectives by their values, hosted by the signage objectives frame
// and used by the project manager's plan synchronisation (through its services table) to decide
// whether a plan follows the project's objective.
#pragma once

struct ObjetivoSennalizacion;

// True when the two objectives are equal in values, every value compared with EsIgual: the rules;
// the fixed viewing distances (only when the first's rule is the fixed one); the five switches of
// what must be signalled; the distances exit to sign, safety point to sign and between luminaires;
// the maximum and minimum sign heights; the ceiling clearance; the illuminance on externally lit
// signs and the cone angle. Names are not compared. False when either is null. No side effect.
bool ComparaObjetivosSennalizacion(const ObjetivoSennalizacion *a, const ObjetivoSennalizacion *b);
