// Start-up, single instance, command line, the message loop and shutdown:
// the control program's run, from its command line to its exit code.
#pragma once

// Runs the program on TheApp(); returns the exit code.
int RunProgram(int argc, char** argv, int showCmd);
