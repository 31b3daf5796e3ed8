// The application's hover-hint timing: how long the pointer rests before a hint shows, and how long it stays.
#pragma once

// Sets both delays in ms for every widget of the application. GUI thread, after the application exists.
void setHintDelays(int hintPause, int hintHidePause);
int hintPause();
int hintHidePause();
