// The help topics: one text per file name, with the title its window shows.
#pragma once

#include <array>
#include <string_view>

namespace helpgen {

// Both views point at string literals in the table below, so an entry owns nothing and stays valid
// for the whole run. An entry built from other strings must not outlive them.
struct HelpTopic {
    std::string_view file;   // the ".hlp" name in catalogue 3
    std::string_view title;  // the help window's title
};

// The size is written out by hand and must change with the list: one entry too many fails to
// compile, but one too few leaves an empty topic at the end without any message. Being inline, the
// table is one object shared by the sources that include it.
inline constexpr std::array<HelpTopic, 33> kHelpTopics{{
    {"taxrevlt.hlp", "Tax Revolt"},
    {"taxrate.hlp", "Tax Rate Changes"},
    {"popexpan.hlp", "Manual Population Expansion"},
    {"shipmain.hlp", "Ship Maintenance"},
    {"shipcnst.hlp", "Ship Construction"},
    {"movement.hlp", "Token Movement"},
    {"moveship.hlp", "Ship Movement"},
    {"viewmove.hlp", "Movement Playback"},
    {"conflict.hlp", "Conflict"},
    {"citycnst.hlp", "City Construction"},
    {"acqrgood.hlp", "Acquire Trade Goods"},
    {"tradwant.hlp", "Declare Initial Trade Offers"},
    {"tradoffr.hlp", "Make Counter Offers"},
    {"tradresp.hlp", "Respond To Offer"},
    {"tradacpt.hlp", "Accept Trades"},
    {"earthquk.hlp", "Earthquake"},
    {"volcano.hlp", "Volcano"},
    {"treachry.hlp", "Treachery"},
    {"famine.hlp", "Famine"},
    {"superstn.hlp", "Superstition"},
    {"civilwar.hlp", "Civil War"},
    {"slavervt.hlp", "Slave Revolt"},
    {"flood.hlp", "Flood"},
    {"barbaran.hlp", "Barbarian Hordes"},
    {"epidemic.hlp", "Epidemic"},
    {"civildis.hlp", "Civil Disorder"},
    {"iconclsm.hlp", "Iconoclasm & Heresy"},
    {"piracy.hlp", "Piracy"},
    {"monocnvt.hlp", "Monotheism Conversion"},
    {"buyvelt.hlp", "Acquire Veltaris Tools"},
    {"excess.hlp", "Remove Excess Goods"},
    {"showast.hlp", "AST Chart"},
    {"start.hlp", "Select Starting Territory"},
}};

}  // namespace helpgen
