// The person's screen on which cities are taken from a list one at a time (to the pirates, to a
// nation annexing them in a tax revolt, or removed by the revolt), with RESTART giving them back.
#pragma once

#include <functional>
#include <string>

struct CityRemovalScreen {
    int panel_nation;                     // whose panel is shown
    std::string message;                  // centred in the message area
    int count;                            // cities to take
    std::function<void()> reset;          // at the start and after RESTART (may be empty)
    std::function<void()> list;           // fills ChoiceList
    std::function<void(int p)> take;      // takes the city at p
    std::string restart_question;         // asked when the restart confirmation is on
};

// Runs the screen until FINISHED: enabled once count cities are taken (or the list is empty).
void RunCityRemovalScreen(const CityRemovalScreen& screen);
