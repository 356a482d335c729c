// The files that this program and the catalogue program write into a project's working folder
// beside its plans, each under a name of its own, exactly as written here: a file of a project
// folder under one of these names is the project's, one under the same name in another letter
// case is the user's. Every writer takes its name from here, and the names a plan file may not
// have (EsNombreReservadoProyecto, in any letter case) are these too: a plan under one of them
// would be overwritten, read as something else or deleted by its writer.
#pragma once

// The project's observations (the report's notes), kept with the project.
inline constexpr const char *kFicheroObservaciones = "OBSERVACIONES.TXT";
// The budgets a catalogue program writes into the working folder on request: FIEBDC and plain
// text (where a catalogue saves them without asking where) and RTF (appended to the project's RTF
// report and deleted).
inline constexpr const char *kFicheroPresupuestoFIEBDC = "PRESUPUESTO.BC3";
inline constexpr const char *kFicheroPresupuestoTexto = "PRESUPUESTO.TXT";
inline constexpr const char *kFicheroPresupuestoRTF = "PRESUPUESTO.RTF";
// The back cover written after the catalogue's budget, appended to the RTF report and deleted.
inline constexpr const char *kFicheroContraPortada = "Orbel_ContraPortada.rtf";
// The designer's new logo, copied here before it takes its own name.
inline constexpr const char *kFicheroLogoNuevo = "logo_nuevo.tmp";

// Which files of the project folder are the project's own (those the opening brought into the
// working folder, or the last save wrote there, at its top and in DISTLUM and the pictogram
// folder), of which folder, and which database the folder held then: what a save may replace or,
// when the working folder no longer has it, delete there; every other file is the user's. Hidden,
// so that no save writes it into the project folder.
inline constexpr const char *kFicheroPropiosDirTrabajo = ".ficheros-del-proyecto";

// Every name above: what a new writer into the working folder adds its name to.
inline constexpr const char *kFicherosEscritosDirTrabajo[] = {
    kFicheroObservaciones, kFicheroPresupuestoFIEBDC, kFicheroPresupuestoTexto, kFicheroPresupuestoRTF,
    kFicheroContraPortada, kFicheroLogoNuevo,         kFicheroPropiosDirTrabajo,
};
