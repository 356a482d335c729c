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
// The desktop session asks the program to save (commitDataRequest) both when the user saves the
// session and goes on working (a checkpoint) and when the session ends; Qt does not tell the two
// apart, and only the end is followed by the session's end of the program. So the request to save
// only saves: for a modified project it asks whether to save it, in the session's words (Yes saves,
// No leaves the changes, Cancel keeps them and puts the session's end off), and the program goes
// on. In a command's middle the request is put off (QSessionManager::cancel: Qt answers the session
// manager as soon as the request returns) and the question comes when the command ends. The end of
// the program comes after it, from the session manager (Qt turns it into a spontaneous Quit to the
// application, as it does QCoreApplication::quit()): once the main window is shown that is a close
// from outside too, served as above. When it comes in the session manager's message right after its
// request, and the user answered No to that request's question (and has given the program no key or
// click since), it is the end of that logout and closes without asking again. That No answers its
// own question only: any other close, a signal, the catalogue's, an end of the session after a
// checkpoint (whose next message is the checkpoint's completion), asks the close's question. Qt's own
// handling would close every window at once, a command's dialog in its middle included, and would
// never end while the main window's close waits for the command.
#pragma once

class QApplication;
class QObject;

// Takes SIGTERM, SIGINT and SIGHUP and the session's end for the application. False when the pipe
// the handler writes into cannot be made: the signals then keep their default action (the end).
bool InstalaCierreDesdeFuera(QApplication &app);

// Gives the signals their default action back and forgets every close asked for (for the tests;
// the program's handlers last as long as it).
void QuitaCierreDesdeFuera();

// The main window is shown: a close asked for during start-up is served once the event loop runs
// (the close action ends the loop, so it must not run before the loop has started).
void VentanaPrincipalMostrada();

// The session asks the program to save (a checkpoint, or the first step of its end): the session's
// save question for a modified project, served now when it can be; the program goes on. True when
// the session may go on (saved, nothing to save, or the user's No); false when it must wait: the
// question waits for the command under way (or the close's own question is up), or the user kept
// the changes (Cancel) or the save failed. What the application's commitDataRequest runs (the tests
// call it as the session does).
bool AtiendeSesionPideGuardar();

// How many closes from outside have reached the event loop so far (for the tests).
int ObtenNumCierresPedidos();

// For the tests: the object whose socket notifier stands for the session manager's connection (its
// activation delivers one message of the session manager), as Qt's session support's receiver does;
// null forgets it.
void PonGestorSesionParaPruebas(const QObject *emisor);
