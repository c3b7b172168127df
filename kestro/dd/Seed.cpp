#include "kestro/dd/Seed.h"

#include <set>

namespace kestro::dd {

namespace {

constexpr const char* kLast[] = {
    "SMITH",    "JOHNSON",   "WILLIAMS",   "BROWN",     "JONES",     "GARCIA",    "MILLER",
    "DAVIS",    "RODRIGUEZ", "MARTINEZ",   "HERNANDEZ", "LOPEZ",     "GONZALEZ",  "WILSON",
    "ANDERSON", "THOMAS",    "TAYLOR",     "MOORE",     "JACKSON",   "MARTIN",    "LEE",
    "PEREZ",    "THOMPSON",  "WHITE",      "HARRIS",    "SANCHEZ",   "CLARK",     "RAMIREZ",
    "LEWIS",    "ROBINSON",  "WALKER",     "YOUNG",     "ALLEN",     "KING",      "WRIGHT",
    "SCOTT",    "TORRES",    "NGUYEN",     "HILL",      "FLORES",    "GREEN",     "ADAMS",
    "NELSON",   "BAKER",     "HALL",       "RIVERA",    "CAMPBELL",  "MITCHELL",  "CARTER",
    "ROBERTS",  "GOMEZ",     "PHILLIPS",   "EVANS",     "TURNER",    "DIAZ",      "PARKER",
    "CRUZ",     "EDWARDS",   "COLLINS",    "REYES",     "STEWART",   "MORRIS",    "MORALES",
    "MURPHY",   "COOK",      "ROGERS",     "GUTIERREZ", "ORTIZ",     "MORGAN",    "COOPER",
    "PETERSON", "BAILEY",    "REED",       "KELLY",     "HOWARD",    "RAMOS",     "KIM",
    "COX",      "WARD",      "RICHARDSON", "WATSON",    "BROOKS",    "CHAVEZ",    "WOOD",
    "JAMES",    "BENNETT",   "GRAY",       "MENDOZA",   "RUIZ",      "HUGHES",    "PRICE",
    "ALVAREZ",  "CASTILLO",  "SANDERS",    "PATEL",     "MYERS",     "LONG",      "ROSS",
    "FOSTER",   "JIMENEZ",   "POWELL",     "JENKINS",   "PERRY",     "RUSSELL",   "SULLIVAN",
    "BELL",     "COLEMAN",   "BUTLER",     "HENDERSON", "BARNES",    "GONZALES",  "FISHER",
    "VASQUEZ",  "SIMMONS",   "ROMERO",     "JORDAN",    "PATTERSON", "ALEXANDER", "HAMILTON",
    "GRAHAM",   "REYNOLDS",  "GRIFFIN",    "WALLACE",   "MORENO",    "WEST",      "COLE",
    "HAYES",    "BRYANT",    "HERRERA",    "GIBSON",    "ELLIS",     "TRAN",      "MEDINA",
    "AARON",    "ZIMMERMAN", "OKAFOR",     "YAMAMOTO",  "NOVAK",     "QUINN",     "UNDERWOOD",
};

constexpr const char* kFirst[] = {
    "JAMES",   "MARY",     "ROBERT",    "PATRICIA", "JOHN",     "JENNIFER", "MICHAEL",
    "LINDA",   "DAVID",    "ELIZABETH", "WILLIAM",  "BARBARA",  "RICHARD",  "SUSAN",
    "JOSEPH",  "JESSICA",  "THOMAS",    "SARAH",    "CHARLES",  "KAREN",    "CHRISTOPHER",
    "LISA",    "DANIEL",   "NANCY",     "MATTHEW",  "BETTY",    "ANTHONY",  "MARGARET",
    "MARK",    "SANDRA",   "DONALD",    "ASHLEY",   "STEVEN",   "KIMBERLY", "PAUL",
    "EMILY",   "ANDREW",   "DONNA",     "JOSHUA",   "MICHELLE", "KENNETH",  "CAROL",
    "KEVIN",   "AMANDA",   "BRIAN",     "DOROTHY",  "GEORGE",   "MELISSA",  "TIMOTHY",
    "DEBORAH", "RONALD",   "STEPHANIE", "EDWARD",   "REBECCA",  "JASON",    "SHARON",
    "JEFFREY", "LAURA",    "RYAN",      "CYNTHIA",  "JACOB",    "KATHLEEN", "GARY",
    "AMY",     "NICHOLAS", "ANGELA",    "ERIC",     "SHIRLEY",  "JONATHAN", "ANNA",
    "STEPHEN", "BRENDA",   "LARRY",     "PAMELA",   "JUSTIN",   "EMMA",     "SCOTT",
    "NICOLE",  "BRANDON",  "HELEN",
};

}  // namespace

std::vector<std::string> GeneratedNames(int count) {
  constexpr size_t kLastCount = sizeof kLast / sizeof kLast[0];
  constexpr size_t kFirstCount = sizeof kFirst / sizeof kFirst[0];
  const size_t limit = kLastCount * kFirstCount * 26;
  if (count < 0) count = 0;
  if (static_cast<size_t>(count) > limit) count = static_cast<int>(limit);
  std::vector<std::string> names;
  names.reserve(count);
  std::set<std::string> seen;
  uint64_t state = 0x2545F4914F6CDD1DULL;  // a fixed start: the same names on every run
  auto next = [&state]() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  while (static_cast<int>(names.size()) < count) {
    const uint64_t r = next();
    std::string name = std::string(kLast[r % kLastCount]) + "," + kFirst[(r / 211) % kFirstCount] +
                       " " + static_cast<char>('A' + (r / 50021) % 26);
    if (seen.insert(name).second) names.push_back(std::move(name));
  }
  return names;
}

void SeedDemo(Database& db, const std::vector<SeedPerson>& users, int persons) {
  std::lock_guard<std::mutex> lock(db.Mutex());
  db.Begin();
  try {
    // The users first, under their own numbers, so each finds their own name in file 200.
    for (const SeedPerson& user : users) {
      if (user.ien <= 0 || db.Exists("200", user.ien)) continue;
      db.NewEntry("200", user.ien);
      db.SetValue("200", user.ien, ".01", user.name);
    }
    if (db.Count("2") == 0) {
      struct Patient {
        const char* name;
        const char* sex;
        const char* born;
      };
      const Patient patients[] = {
          {"JOHNSON,MARY ANN", "F", "19580412"},    {"WILLIAMS,ROBERT JAMES", "M", "19671130"},
          {"GARCIA,LINDA MARIE", "F", "19750219"},  {"BROWN,JAMES THOMAS", "M", "19490807"},
          {"DAVIS,PATRICIA LYNN", "F", "19820525"}, {"MILLER,MICHAEL DAVID", "M", "19900314"},
      };
      for (const Patient& p : patients) {
        const int64_t ien = db.NewEntry("2");
        db.SetValue("2", ien, ".01", p.name);
        db.SetValue("2", ien, ".02", p.sex);
        db.SetValue("2", ien, ".03", p.born);
      }
    }
    if (db.Count("604.26") == 0) {
      const char* programs[] = {"ALCOHOL AND DRUG TREATMENT", "MENTAL HEALTH INTAKE",
                                "PTSD CLINICAL TEAM", "SUBSTANCE ABUSE RESIDENTIAL",
                                "DAY HOSPITAL (CLOSED)"};
      for (int i = 0; i < 5; ++i) {
        const int64_t ien = db.NewEntry("604.26");
        db.SetValue("604.26", ien, ".01", std::to_string(100 + i));
        db.SetValue("604.26", ien, "1", programs[i]);
        db.SetValue("604.26", ien, "2", i < 4 ? "1" : "0");
      }
    }
    if (db.Count("200") <= static_cast<int64_t>(users.size())) {
      std::set<std::string> taken;
      for (const SeedPerson& user : users) taken.insert(user.name);
      for (const std::string& name : GeneratedNames(persons)) {
        if (taken.count(name)) continue;
        const int64_t ien = db.NewEntry("200");
        db.SetValue("200", ien, ".01", name);
      }
    }
    db.Commit();
  } catch (...) {
    db.Rollback();
    throw;
  }
}

}  // namespace kestro::dd
