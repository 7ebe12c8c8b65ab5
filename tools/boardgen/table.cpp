/*
 * Parses the two text sources of the board into checked structures. ReadTable wants one row for
 * each position, split at bars into eight fields, while ReadExtras reads keyword lines and appends
 * what they give to the lists of BoardExtras. Both turn lon,lat points into map pixels through the
 * same projection and stop at the first bad line with its path and number in err, leaving what was
 * read so far in the output. VariantBytes then spreads the player counts of a row over the board
 * variants.
 */
#include "table.h"

#include <fstream>
#include <sstream>

namespace boardgen {
namespace {

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  // The carriage return is stripped at the end alone, so the last field of a line with CRLF ending
  // comes out without it.
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> SplitBars(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : line) {
    if (c == '|') {
      out.push_back(Trim(cur));
      cur.clear();
    } else {
      cur += c;
    }
  }
  // The text after the last bar is a field too, even when empty: seven bars give eight fields, and
  // "a||b" gives three.
  out.push_back(Trim(cur));
  return out;
}

bool ParseInt(const std::string& s, int lo, int hi, int& out) {
  try {
    size_t used = 0;
    const int v = std::stoi(s, &used);
    // stoi stops at the first character that is no digit, so comparing the used length refuses
    // "12x". Empty text and numbers too big for an int make it throw, which the catch turns into
    // false. On failure out keeps its old value.
    if (used != s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
  } catch (...) {
    return false;
  }
}

// "3-8", "4-8", "3,4,7,8" -> flags by player count.
bool ParsePlay(const std::string& s, std::array<bool, 9>& play) {
  // Parts may be mixed: "3-5,8" sets 3, 4, 5 and 8. Counts outside 3..8 and reversed ranges such
  // as "8-3" are refused, which also keeps the index inside the array. An empty string is accepted
  // and leaves every count off.
  play.fill(false);
  std::stringstream ss(s);
  std::string part;
  while (std::getline(ss, part, ',')) {
    const auto dash = part.find('-');
    int a, b;
    if (dash == std::string::npos) {
      if (!ParseInt(part, 3, 8, a)) return false;
      b = a;
    } else if (!ParseInt(part.substr(0, dash), 3, 8, a) || !ParseInt(part.substr(dash + 1), 3, 8, b) || b < a) {
      return false;
    }
    for (int p = a; p <= b; ++p) play[p] = true;
  }
  return true;
}

// Points are parted by white space, so a point has no blank inside it. They are appended to out,
// which lets several lines of the extras add to one list; after a failure the points before the
// bad one stay there.
bool ParsePoints(const std::string& s, const Projection& proj, std::vector<PointF>& out) {
  std::istringstream ss(s);
  std::string tok;
  while (ss >> tok) {
    double lon, lat;
    if (!ParseLonLat(tok, lon, lat)) return false;
    out.push_back(proj.ToMap(lon, lat));
  }
  return true;
}

}  // namespace

int PlayersOfVariant(int variant) {
  // 7 x more_than_three + players - 2. Variants no game uses get the board of
  // the nearest player count.
  if (variant <= 1) return 3;
  // Variants 2..6 are 4..8 players with the flag off and 9..13 are the same counts with it on:
  // variant 6 gives 8, variant 10 gives 5. Variants 7 and 8 fall between the two runs and share
  // the board of 4. For 0..13 the result stays within 3..8, as VariantBytes needs for its index.
  if (variant <= 6) return variant + 2;
  if (variant <= 9) return 4;
  return variant - 5;
}

std::array<uint8_t, kVariants> VariantBytes(const TerritoryRow& row) {
  std::array<uint8_t, kVariants> out{};
  for (int v = 0; v < kVariants; ++v) out[v] = row.in_play_by_players[PlayersOfVariant(v)] ? 1 : 0;
  return out;
}

bool ReadTable(const std::string& path, const Projection& proj, Table& table, std::string& err) {
  std::ifstream in(path);
  if (!in) {
    err = "cannot open " + path;
    return false;
  }
  // Old rows are dropped before the first line is read, so a failed read does not leave the
  // previous table in place.
  table.rows.assign(kPositions, TerritoryRow{});
  std::vector<bool> seen(kPositions, false);
  std::string line;
  int lineno = 0;
  while (std::getline(in, line)) {
    ++lineno;
    const std::string where = path + ":" + std::to_string(lineno) + ": ";
    // A # opens a comment just at the start of a row here; further along it is part of a field.
    // ReadExtras cuts lines at a # anywhere.
    if (Trim(line).empty() || Trim(line)[0] == '#') continue;
    const auto f = SplitBars(line);
    if (f.size() != 8) {
      err = where + "a row has 8 fields separated by |";
      return false;
    }
    TerritoryRow r;
    if (!ParseInt(f[0], 0, kPositions - 1, r.pos)) {
      err = where + "bad position " + f[0];
      return false;
    }
    if (seen[r.pos]) {
      err = where + "position " + f[0] + " given twice";
      return false;
    }
    r.name = f[1];
    if (r.name.empty() || r.name.size() > 20) {
      err = where + "a name has 1..20 characters";
      return false;
    }
    std::istringstream ks(f[2]);
    std::string kind;
    ks >> kind;
    if (kind == "land") {
      r.kind = Kind::kLand;
    } else if (kind == "sea") {
      r.kind = Kind::kSea;
    } else if (kind == "coast2") {
      r.kind = Kind::kSecondCoast;
      std::string of;
      ks >> of;
      if (!ParseInt(of, 0, kTerritories - 1, r.coast_of)) {
        err = where + "coast2 needs the territory it belongs to";
        return false;
      }
    } else {
      err = where + "kind is land, sea or coast2 <territory>";
      return false;
    }
    // A dash skips the parse and leaves start_nation at its default 0, meaning none.
    if (f[3] != "-" && !ParseInt(f[3], 1, 9, r.start_nation)) {
      err = where + "start nation is - or 1..9";
      return false;
    }
    if (!ParseInt(f[4], 0, 7, r.pop_limit)) {
      err = where + "population limit is 0..7";
      return false;
    }
    // Letters may come in any order, and a dash sets nothing, so "CF" sets two flags and "-" none.
    for (char c : f[5]) {
      if (c == 'C') r.city_site = true;
      else if (c == 'F') r.flood_plain = true;
      else if (c == 'A') r.ai_flag = true;
      else if (c != '-') {
        err = where + "flags are letters of C F A or -";
        return false;
      }
    }
    if (!ParsePlay(f[6], r.in_play_by_players)) {
      err = where + "bad player counts " + f[6];
      return false;
    }
    if (!ParsePoints(f[7], proj, r.seeds) || r.seeds.empty()) {
      err = where + "seed points are lon,lat pairs, at least one";
      return false;
    }
    seen[r.pos] = true;
    table.rows[r.pos] = std::move(r);
  }
  // With duplicates refused above, this check makes rows complete: each index p holds the row
  // whose pos is p. Of several missing positions the lowest is named.
  for (int p = 0; p < kPositions; ++p)
    if (!seen[p]) {
      err = path + ": position " + std::to_string(p) + " has no row";
      return false;
    }
  return true;
}

bool ReadExtras(const std::string& path, const Projection& proj, BoardExtras& extras, std::string& err) {
  std::ifstream in(path);
  if (!in) {
    err = "cannot open " + path;
    return false;
  }
  std::string line;
  int lineno = 0;
  while (std::getline(in, line)) {
    ++lineno;
    const std::string where = path + ":" + std::to_string(lineno) + ": ";
    const auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string key;
    if (!(ls >> key)) continue;
    std::string rest;
    std::getline(ls, rest);
    if (key == "void" || key == "navigable") {
      if (!ParsePoints(rest, proj, key == "void" ? extras.void_seeds : extras.navigable)) {
        err = where + "bad point list";
        return false;
      }
      continue;
    }
    if (key == "maincoast") {
      std::istringstream ms(rest);
      std::string who;
      ms >> who;
      std::string pts;
      std::getline(ms, pts);
      int t = -1;
      std::vector<PointF> anchor;
      // Limited to 0..156, since the second coasts at 157..159 are not territories. The link
      // keywords below accept all 160 positions.
      if (!ParseInt(who, 0, kTerritories - 1, t) || !ParsePoints(pts, proj, anchor) || anchor.empty()) {
        err = where + "maincoast <territory> <points>";
        return false;
      }
      extras.main_coast.push_back({t, anchor});
      continue;
    }
    std::istringstream rs(rest);
    std::string a, b;
    Link l;
    rs >> a >> b;
    // The two positions are parsed before the keyword is looked at, so a misspelt keyword without
    // two valid numbers is reported as a bad link.
    if (!ParseInt(a, 0, kPositions - 1, l.a) || !ParseInt(b, 0, kPositions - 1, l.b)) {
      err = where + "a link names two positions";
      return false;
    }
    if (key == "coastlink") extras.coast_add.push_back(l);
    else if (key == "nocoast") extras.coast_remove.push_back(l);
    else if (key == "landlink") extras.land_add.push_back(l);
    else if (key == "noland") extras.land_remove.push_back(l);
    else {
      err = where + "unknown keyword " + key;
      return false;
    }
  }
  return true;
}

}  // namespace boardgen
