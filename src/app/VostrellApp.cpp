// The program's entry point: the toolkit creates the application object.
#include "mainframe/VostrellApp.h"

wxIMPLEMENT_APP(vostrell::VostrellApp);
