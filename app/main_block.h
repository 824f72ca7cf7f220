// The program's start: the windows, the main window, the start-up window, the message loop.
#pragma once

// Runs on the application object with whatever platform is installed; returns when the main
// window has closed.
void MainBlock();

// The application set up and the nine windows created, hidden, in their order.
void CreateWindows();
