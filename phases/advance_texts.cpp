// The description texts of the advances, shown by the advance details and the acquisition screen.
#include "phases/advance_tables.h"

// One line: the caption in the caption colour, then the content in the text colour.
#define LINE(caption, content) "\x8F" caption "\x8E" " " content
// The caption and the colour bytes are separate literals in LINE for a reason: a hex escape takes
// in every hex digit that follows, so "\x8F" written directly before CATEGORY would swallow the C
// and the A and no longer fit a char. Escapes are resolved before adjacent literals are joined, so
// the split keeps the byte whole. CAT("Crafts.") gives 0x8F, the caption, 0x8E, a space, the
// content and a line feed.
#define CAT(c) LINE("CATEGORY:", c) "\n"
// The figure is display text, typed separately from the number used in sums: AdvanceCostTotal
// reads AdvanceCost. A price change must be made in both places, as with "45." here and 45 in the
// table for Pottery.
#define COST(c) LINE("COST:", c) "\n"
// The one optional line. It appears in the entries whose AdvancePrereq is not 0: Roadbuilding,
// Mining, Democracy, Philosophy, Monotheism and Theology. Those descriptions have seven lines and
// the others six, so a line's position does not tell which caption it carries.
#define PRE(c) LINE("PREREQUISITE:", c) "\n"
// Puts the advance's row of AdvanceCredit into words, that is, what it gives to others and not
// what it receives. A group credit counts once for each target: Pottery's 10 points go to six
// other Crafts. "None." matches a row of zeros, as for Law or Theology.
#define CRED(c) LINE("CREDITS:", c) "\n"
// The first number is the sum of the advance's row in AdvanceCredit and the second its cost.
// Engineering gives 6 * 10 to Crafts, 4 * 20 to Sciences, 2 * 10 to Democracy and Monotheism and 2
// * 20 to Philosophy and Theology: 200/140 = 1.43. The quotient is typed in, not computed, so a
// change in BuildCredits or AdvanceCost must be carried over by hand.
#define RATIO(c) LINE("CREDIT/COST RATIO:", c) "\n"
// The content may run to several sentences, as for Roadbuilding, but holds no line feed of its
// own, so it still counts as one line of the description.
#define ATTR(c) LINE("ATTRIBUTES:", c) "\n"
// Ends without a line feed because line feeds separate the lines here and do not close them; a
// description of six lines holds five. It must therefore stay last in an entry: a macro placed
// after it would continue on the same line.
#define CAL(c) LINE("CALAMITY EFFECTS:", c)

// The literals of one entry join into a single string, and the comma after CAL is all that
// separates two advances. If one were lost, two descriptions would merge, the later ones would
// move down by one id and the last pointer would be null, all without a compile error. Entries
// follow the advance ids; the numbers in the comments are not checked. Where char is signed, the
// bytes 0x8F and 0x8E read as negative values, so code that looks for them has to compare them as
// unsigned char.
const char* const AdvanceText[kAdvanceCount] = {
    // 0 Pottery
        CAT("Crafts.")
        COST("45.")
        CRED("10 point Craft credit; 10 points to Democracy and Monotheism.")
        RATIO("80/45 = 1.77.")
        ATTR("None.")
        CAL("Reduces the effects of Famine when combined with Grain."),
    // 1 Clothmaking
        CAT("Crafts.")
        COST("45.")
        CRED("10 point Craft credit; 10 points to Democracy and Monotheism.")
        RATIO("80/45 = 1.77.")
        ATTR("Increases ship movement by one.")
        CAL("None."),
    // 2 Metalworking
        CAT("Crafts.")
        COST("80.")
        CRED("10 point Craft credit; 10 points to Democracy and Monotheism; 20 point credit to Military.")
        RATIO("100/80 = 1.25.")
        ATTR("Increased combat effectiveness.")
        CAL("None."),
    // 3 Agriculture
        CAT("Crafts.")
        COST("110.")
        CRED("10 point Craft credit; 10 points to Democracy and Monotheism.")
        RATIO("80/110 = .73.")
        ATTR("Increases population limits of areas by one.")
        CAL("no direct effects - city reduction is mitigated by one token."),
    // 4 Roadbuilding
        CAT("Crafts.")
        COST("160.")
        PRE("Engineering.")
        CRED("10 point Craft credit; 10 points to Democracy & Monotheism.")
        RATIO("70/160 = .44.")
        ATTR("Allow movement through two areas. The first area may not contain units belonging to another nation, Barbarians, or a Pirate city.")
        CAL("Aggravates Epidemic, Civil Disorder and Iconoclasm/Heresy."),
    // 5 Mining
        CAT("Crafts.")
        COST("180.")
        PRE("Engineering.")
        CRED("10 point Craft credit; 10 points to Democracy and Monotheism.")
        RATIO("70/180 = .39.")
        ATTR("Increases the value of a set consisting of any one of Iron, Silver, Bronze, Gems or Gold.")
        CAL("Aggravates Slave Revolts."),
    // 6 Engineering
        CAT("Crafts/Sciences.")
        COST("140.")
        CRED("10 point Craft credit; 20 Sciences credit; 10 points to Democracy and Monotheism; 20 points to Philosophy and Theology.")
        RATIO("200/140 = 1.43.")
        ATTR("Increases the effectiveness of attack against and defense of cities. Allows purchase of Roadbuilding and Mining.")
        CAL("Reduces the effects of Earthquakes and Flood."),
    // 7 Astronomy
        CAT("Sciences.")
        COST("80.")
        CRED("20 point Science credit; 20 points to Philosophy and Theology.")
        RATIO("120/80 = 1.5.")
        ATTR("Allows movement across open sea areas.")
        CAL("None."),
    // 8 Coinage
        CAT("Sciences.")
        COST("110.")
        CRED("20 point Sciences credit; 20 points to Philosophy and Theology.")
        RATIO("120/110 = 1.09.")
        ATTR("Allows taxation rates to vary from one to three tokens per city.")
        CAL("None."),
    // 9 Medicine
        CAT("Sciences.")
        COST("140.")
        CRED("20 point Sciences credit; 20 points to Philosophy and Theology.")
        RATIO("120/140 = .86.")
        ATTR("None.")
        CAL("Reduces the effects of Epidemic."),
    // 10 Mathematics
        CAT("Sciences/Arts.")
        COST("230.")
        CRED("20 point Sciences credit; 5 point Arts credit; 10 points to Enlightenment; 25 points to Philosophy and Theology.")
        RATIO("170/230 = .74.")
        ATTR("None.")
        CAL("None."),
    // 11 Drama & Poetry
        CAT("Arts.")
        COST("60.")
        CRED("5 point Arts credit; 10 points to Democracy and Enlightenment; 20 points to Literacy.")
        RATIO("65/60 = 1.08.")
        ATTR("None.")
        CAL("Reduces the effects of Civil War and Civil Disorder."),
    // 12 Music
        CAT("Arts.")
        COST("60.")
        CRED("5 point Arts credit; 10 points to Democracy and Enlightenment; 20 points to Mathematics and Philosophy.")
        RATIO("85/60 = 1.41.")
        ATTR("None.")
        CAL("Reduces the effects of Civil War and Civil Disorder."),
    // 13 Architecture
        CAT("Arts.")
        COST("120.")
        CRED("5 point Arts credit; 10 points to Democracy and Enlightenment; 15 points to Law.")
        RATIO("60/120 = .5.")
        ATTR("Up to half the cost of building one city each turn may be paid from treasury.")
        CAL("None."),
    // 14 Literacy
        CAT("Arts/Civic.")
        COST("110.")
        CRED("5 point Arts credit; 10 points to Enlightenment; 25 points to Law, Democracy and Philosophy.")
        RATIO("110/110 = 1.")
        ATTR("None.")
        CAL("None."),
    // 15 Law
        CAT("Civics.")
        COST("170.")
        CRED("None.")
        RATIO("0/170 = 0.")
        ATTR("Allows purchase of Democracy and Philosophy.")
        CAL("Reduces the effects of Civil War and Civil Disorder."),
    // 16 Democracy
        CAT("Civics.")
        COST("200.")
        PRE("Law.")
        CRED("None.")
        RATIO("0/200 = 0.")
        ATTR("Prevents tax revolts.")
        CAL("Reduces the effects of Civil War and Civil Disorder."),
    // 17 Military
        CAT("Civics.")
        COST("180.")
        CRED("None.")
        RATIO("0/180 = 0.")
        ATTR("Allow the holder to build ships and move last. PBEM only: removes one opposing unit before normal conflict resolution.")
        CAL("Makes Civil War more destructive. Aggravates the effects of Civil Disorder."),
    // 18 Philosophy
        CAT("Civics.")
        COST("240.")
        PRE("Law.")
        CRED("None.")
        RATIO("0/240 = 0.")
        ATTR("None.")
        CAL("Alters the effects of Civil War and reduces the effects of Iconoclasm and Heresey."),
    // 19 Mysticism
        CAT("Religion/Arts.")
        COST("50.")
        CRED("5 point Arts credit; 15 point Religion credit.")
        RATIO("85/50 = 1.7.")
        ATTR("None.")
        CAL("Reduces the effects of Superstition."),
    // 20 Deism
        CAT("Religion.")
        COST("80.")
        CRED("15 point credit to higher Religion cards.")
        RATIO("45/80 = .56.")
        ATTR("None.")
        CAL("Reduces the effects of Superstition."),
    // 21 Enlightenment
        CAT("Religion.")
        COST("150.")
        CRED("15 point credit to Monotheism and Theology.")
        RATIO("30/150 = .2.")
        ATTR("Allows purchase of Monotheism and Theology.")
        CAL("Nullifies the effect of Superstition and reduces the effects of Slave Revolt."),
    // 22 Monotheism
        CAT("Religion.")
        COST("220.")
        PRE("Enlightenment.")
        CRED("None.")
        RATIO("0/220 = 0.")
        ATTR("Allow the conversion of one adjacent area, provided the viction does not hold Monotheism or Theology.")
        CAL("Aggravates the effects of Iconoclasm and Heresy."),
    // 23 Theology
        CAT("Religion.")
        COST("250.")
        PRE("Enlightenment.")
        CRED("None.")
        RATIO("0/250 = 0.")
        ATTR("Immunizes the holder to the effects of Monotheism.")
        CAL("Reduces the effects of Iconoclasm and Heresy."),
};

#undef LINE
#undef CAT
#undef COST
#undef PRE
#undef CRED
#undef RATIO
#undef ATTR
#undef CAL
