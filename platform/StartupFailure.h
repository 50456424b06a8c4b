// Start-up failures: the one line that tells the user what failed, and the memory that
// it happened, so the program can exit non-zero. Functions keep their boolean results;
// this only adds the message.
#pragma once

// printf-style; prints "lyngsprett: <message>" on stderr and marks the start-up as failed.
void reportStartupFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
bool startupFailed();

// printf-style; prints "lyngsprett: <message>" on stderr for something the program works
// around (it goes on), without marking the start-up as failed.
void reportStartupWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
