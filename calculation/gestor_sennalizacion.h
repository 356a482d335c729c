// The signage manager: the program's single GestorSennalizacion. So far it answers whether signage
// is on for the open project, which the exits and the signage views ask before they act.
#pragma once

class GestorSennalizacion {
public:
  // True when the open project's signage switch is set and its catalogue allows signage.
  bool HaySennalizacion() const;
};

GestorSennalizacion &ObtenGestorSennalizacion();
