#pragma once

#include <windows.h>

// Messages between relaykit_test and relaykit_echo.
const UINT kEchoReady = WM_APP + 1;    // lParam: the echo's window
const UINT kEchoRequest = WM_APP + 2;  // relayed: send this back
const UINT kEchoAnswer = WM_APP + 3;   // relayed: what came
const UINT kEchoRefused = WM_APP + 4;  // a request could not be unpacked
const UINT kEchoQuit = WM_APP + 5;
