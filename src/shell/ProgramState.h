#pragma once
namespace kesta {
// Starts every program-wide store afresh, as a new run of the program finds them: forms
// unloaded and every form registration dropped (the caller registers the forms it wants),
// the globals with the edition back at its default, the settings values, the values forms
// hand each other (header mirrors, report desk, pick list, notes) and the recent log lines.
void resetProgramState();
}  // namespace kesta
