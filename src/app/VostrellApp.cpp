// The program's entry point: the toolkit creates the application object.
#include "mainframe/VostrellApp.h"

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(vostrell::VostrellApp);

int main(int argc, char** argv) {
    // The program draws nothing with OpenGL. Without this, GTK loads the GL
    // driver (with Mesa's software renderer some 50 MB) to choose its visuals
    // whenever it is the first GTK program on a display; an owner who wants
    // GTK's own choice sets GDK_GL.
    setenv("GDK_GL", "disable", 0);
    return wxEntry(argc, argv);
}
