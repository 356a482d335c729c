// A close asked for from outside the program: SIGTERM (as a logout or a shutdown sends it), SIGINT,
// SIGHUP, and the desktop session's end. It runs the main window's close action, as its close box
// does: the save question for a modified project, then the event loop ends and the shutdown runs.
// The signal handler only writes a byte into a pipe; the event loop does the work.
//
// One command at a time holds for it too: a close asked for while a command runs (a dialog, a box or
// a progress form in its middle) waits for the command, whatever the user then does in it, and is
// served when the command ends (TrasComandoEnCurso); never in the command's middle, never dropped.
// Closes asked for while one waits, or while the close action asks its save question, are that one.
//
// The session's end comes in two steps. First the session manager asks the program to save
// (commitDataRequest): the close action runs then, and when it cannot end the program at once (a
// command under way, or the user kept the project) the logout is put off (QSessionManager::cancel),
// since Qt answers the session manager as soon as the request returns and the session would end
// under a dialog the user is still in. Then the session manager tells the program to end (Qt turns
// it into a spontaneous Quit to the application, as it does QCoreApplication::quit()): once the main
// window is shown that is a close from outside too, served as above. Qt's own handling would close
// every window at once, a command's dialog in its middle included, and would never end while the
// main window's close waits for the command.
#pragma once

class QApplication;

// Takes SIGTERM, SIGINT and SIGHUP and the session's end for the application. False when the pipe
// the handler writes into cannot be made: the signals then keep their default action (the end).
bool InstalaCierreDesdeFuera(QApplication &app);

// Gives the signals their default action back and forgets every close asked for (for the tests;
// the program's handlers last as long as it).
void QuitaCierreDesdeFuera();

// The main window is shown: a close asked for during start-up is served once the event loop runs
// (the close action ends the loop, so it must not run before the loop has started).
void VentanaPrincipalMostrada();

// The session asks the program to save before it ends: a close from outside, served now when it can
// be. True when the session may go on to its end (the program is ending); false when the end must be
// put off: the close waits for the command under way, or for the main window, or the user kept the
// project. What the application's commitDataRequest runs (the tests call it as the session does).
bool AtiendeFinDeSesion();

// How many closes from outside have reached the event loop so far (for the tests).
int ObtenNumCierresPedidos();
