// The comparison of two signage objectives by their values, hosted by the signage objectives frame
// and used by the project manager's plan synchronisation (through its services table) to decide
// whether a plan follows the project's objective. The comparison itself lives with the objective
// record (core/objetivo_sennalizacion.h), where the project manager's logic reaches it.
#pragma once

#include "core/objetivo_sennalizacion.h"
