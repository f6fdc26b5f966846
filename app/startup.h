#ifndef STARTUP_H
#define STARTUP_H

#include <QStringList>

// The program's working folders under the home folder.
QStringList workingFolders();
// Creates each working folder with its parents; existing folders and failures are left alone.
void createWorkingFolders();
// Keeps the platform's font when "MS Shell Dlg 2" exists as such, else uses Arial at 11 pixels.
void chooseApplicationFont();
// Everything is painted by the raster engine: the X11 platform is kept from loading the GL
// driver (tens of MB, all unused). Before the application is made; a choice already in the
// environment is kept.
void paintWithoutGl();
// The "Windows" style, with its standard icons and pixmaps built once.
void applyProgramStyle();

#endif
