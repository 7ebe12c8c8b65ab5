// Waiting for a choice, the choice list, the nation tabs and the game-screen buttons.
#pragma once

#include <cstdint>

#include "ui/buttons.h"

// The shell's handler of every clicked button id: it carries out the actions common to every
// screen and returns the result code the screen gets. Until the shell installs one, a click gives
// the button's own result code (ButtonResultCode).
using ButtonClickHandler = int (*)(int id);
void SetButtonClickHandler(ButtonClickHandler handler);
// A clicked button id through the installed handler.
int HandleButtonClick(int id);

extern int32_t ChoiceList[160];
extern int32_t ChoiceCount;
extern int16_t TurnPosition[14];

// The eight button lists that carry nation tabs, and the index of the first tab in each.
extern ButtonSet GameScreenButtons, AdvanceScreenButtons, AcquireGoodsButtons, ExcessGoodsButtons;
extern ButtonSet DeclareOffersButtons, CounterOffersButtons, RespondOfferButtons, AcceptTradesButtons;
extern int16_t GameScreenFirstTab, AdvanceScreenFirstTab, AcquireGoodsFirstTab, ExcessGoodsFirstTab;
extern int16_t DeclareOffersFirstTab, CounterOffersFirstTab, RespondOfferFirstTab, AcceptTradesFirstTab;
extern const ButtonSet GameScreenTemplate;
// Templates of the other screens, filled in by those screens' modules before the tabs are set up.
extern ButtonSet AdvanceScreenTemplate, AcquireGoodsTemplate, ExcessGoodsTemplate, DeclareOffersTemplate;
extern ButtonSet CounterOffersTemplate, RespondOfferTemplate, AcceptTradesTemplate;

// Waits for one click: a button's dispatch code, in mode 1 the ChoiceList index of the clicked
// territory, else -100.
int WaitForChoice(ButtonSet& set, int mode);
// In the self-running demo: 1 when the screen should go on by itself; Esc ends the program.
int CheckAutoContinue();
int ClampChoice(int index);

void SetupNationTabs(int n);
// The list with its tabs; made from its template alone while the tabs were never set up.
ButtonSet& TabbedList(ButtonSet& list, int16_t& first_tab, const ButtonSet& templ);
void LabelNationTabs(ButtonSet& set, int first);
void DrawNationTabs(ButtonSet& set, int first);
// The tabs drawn as DrawNationTabs draws them, then left unclickable: on a screen without the map
// window they only name the nations (the tabs' own action would draw the map over it).
void DrawNationTabLabels(ButtonSet& set, int first);
void AddGameScreenButtons(const ButtonSet& set);
void RemoveGameScreenButtons(const ButtonSet& set);

void ShowPhaseName();
void ShowTerritoryName(int p);
