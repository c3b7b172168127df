#include "kestro/dd/Database.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>

#include "base/Strings.h"
#include "kestro/dd/Screen.h"

namespace kestro::dd {

class Database::Statement {
 public:
  Statement(sqlite3* db, sqlite3_stmt* stmt, bool owned) : db_(db), stmt_(stmt), owned_(owned) {}
  Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_), owned_(other.owned_) {
    other.stmt_ = nullptr;
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;
  ~Statement() {
    if (stmt_ == nullptr) return;
    if (owned_) {
      sqlite3_finalize(stmt_);
    } else {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Statement& Text(int index, const std::string& text) {
    Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& Int(int index, int64_t value) {
    Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  Statement& Real(int index, double value) {
    Check(sqlite3_bind_double(stmt_, index, value));
    return *this;
  }
  // True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError(sqlite3_errmsg(db_));
  }
  void Run() {
    while (Step()) {
    }
  }
  std::string ColumnText(int index) const {
    const unsigned char* text = sqlite3_column_text(stmt_, index);
    const int size = sqlite3_column_bytes(stmt_, index);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), size);
  }
  int64_t ColumnInt(int index) const { return sqlite3_column_int64(stmt_, index); }
  double ColumnReal(int index) const { return sqlite3_column_double(stmt_, index); }

 private:
  void Check(int rc) const {
    if (rc != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_;
  bool owned_;
};

namespace {

int LocalToday() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS dd_file(number TEXT PRIMARY KEY, name TEXT NOT NULL,
                                   name_field TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS dd_field(file TEXT NOT NULL, number TEXT NOT NULL, seq INTEGER NOT NULL,
  label TEXT NOT NULL, type INTEGER NOT NULL, min_length INTEGER, max_length INTEGER, low REAL,
  high REAL, decimals INTEGER, codes TEXT, points_to TEXT, pointer_screen TEXT,
  required INTEGER, unanswered INTEGER, zero_piece INTEGER, help TEXT,
  PRIMARY KEY(file, number));
CREATE TABLE IF NOT EXISTS dd_entry(file TEXT NOT NULL, ien INTEGER NOT NULL,
                                    PRIMARY KEY(file, ien)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS dd_value(file TEXT NOT NULL, ien INTEGER NOT NULL, field TEXT NOT NULL,
                                    value TEXT NOT NULL, PRIMARY KEY(file, ien, field))
                                    WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS dd_last(file TEXT PRIMARY KEY, ien INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS dd_value_by_field ON dd_value(field, file, value, ien);
)";

std::string JoinHelp(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

}  // namespace

Database::Database(const std::string& path, const Dictionary& dictionary) : Today(LocalToday) {
  if (sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw DatabaseError("cannot open " + path + ": " + reason);
  }
  // Other connections (the server's user store) may share the file.
  sqlite3_busy_timeout(db_, 5000);
  Exec(kSchema);
  bool empty = true;
  {
    Statement s = Prepare("SELECT 1 FROM dd_file LIMIT 1");
    empty = !s.Step();
  }
  if (empty) SaveDictionary(dictionary);
  LoadDictionary();
}

Database::~Database() {
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

Database::Statement Database::Prepare(const char* sql) {
  auto found = cache_.find(sql);
  if (found != cache_.end() && !sqlite3_stmt_busy(found->second))
    return Statement(db_, found->second, false);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
    throw DatabaseError(sqlite3_errmsg(db_));
  if (found != cache_.end()) return Statement(db_, stmt, true);  // the cached one is in use
  cache_[sql] = stmt;
  return Statement(db_, stmt, false);
}

void Database::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string reason = error ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError(reason);
  }
}

void Database::SaveDictionary(const Dictionary& dictionary) {
  Begin();
  try {
    for (const auto& [number, file] : dictionary.Files()) {
      Prepare("INSERT OR REPLACE INTO dd_file(number, name, name_field) VALUES(?1, ?2, ?3)")
          .Text(1, file.number)
          .Text(2, file.name)
          .Text(3, file.nameField)
          .Run();
      int seq = 0;
      for (const FieldDef& f : file.fields) {
        Prepare(
            "INSERT OR REPLACE INTO dd_field(file, number, seq, label, type, min_length, "
            "max_length, low, high, decimals, codes, points_to, pointer_screen, required, "
            "unanswered, zero_piece, help) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)")
            .Text(1, file.number)
            .Text(2, f.number)
            .Int(3, seq++)
            .Text(4, f.label)
            .Int(5, static_cast<int>(f.type))
            .Int(6, f.minLength)
            .Int(7, f.maxLength)
            .Real(8, f.low)
            .Real(9, f.high)
            .Int(10, f.decimals)
            .Text(11, f.codes)
            .Text(12, f.pointsTo)
            .Text(13, f.pointerScreen)
            .Int(14, f.required)
            .Int(15, f.allowsUnanswered)
            .Int(16, f.zeroPiece)
            .Text(17, JoinHelp(f.help))
            .Run();
      }
    }
    Commit();
  } catch (...) {
    Rollback();
    throw;
  }
}

void Database::LoadDictionary() {
  Dictionary dict;
  std::map<std::string, FileDef> files;
  {
    Statement s = Prepare("SELECT number, name, name_field FROM dd_file");
    while (s.Step()) {
      FileDef f;
      f.number = s.ColumnText(0);
      f.name = s.ColumnText(1);
      f.nameField = s.ColumnText(2);
      files[f.number] = std::move(f);
    }
  }
  Statement s = Prepare(
      "SELECT file, number, label, type, min_length, max_length, low, high, decimals, codes, "
      "points_to, pointer_screen, required, unanswered, zero_piece, help FROM dd_field "
      "ORDER BY file, seq");
  while (s.Step()) {
    FieldDef f;
    f.file = s.ColumnText(0);
    f.number = s.ColumnText(1);
    f.label = s.ColumnText(2);
    const int64_t type = s.ColumnInt(3);
    if (type < 0 || type > static_cast<int>(FieldType::WordProcessing)) continue;
    f.type = static_cast<FieldType>(type);
    f.minLength = static_cast<int>(s.ColumnInt(4));
    f.maxLength = static_cast<int>(s.ColumnInt(5));
    f.low = s.ColumnReal(6);
    f.high = s.ColumnReal(7);
    f.decimals = static_cast<int>(s.ColumnInt(8));
    f.codes = s.ColumnText(9);
    f.pointsTo = s.ColumnText(10);
    f.pointerScreen = s.ColumnText(11);
    f.required = s.ColumnInt(12) != 0;
    f.allowsUnanswered = s.ColumnInt(13) != 0;
    f.zeroPiece = static_cast<int>(s.ColumnInt(14));
    f.help = base::Split(s.ColumnText(15), '\n');
    auto file = files.find(f.file);
    if (file != files.end()) file->second.fields.push_back(std::move(f));
  }
  for (auto& [number, file] : files) dict.AddFile(std::move(file));
  dict_ = std::make_shared<const Dictionary>(std::move(dict));
}

bool Database::Exists(const std::string& file, int64_t ien) {
  return Prepare("SELECT 1 FROM dd_entry WHERE file = ?1 AND ien = ?2")
      .Text(1, file)
      .Int(2, ien)
      .Step();
}

int64_t Database::NewEntry(const std::string& file, int64_t requested) {
  int64_t ien = requested;
  if (ien > 0) {
    if (Exists(file, ien)) return 0;
  } else {
    // Numbers are not given twice, also not after the last entry was deleted.
    Statement s = Prepare(
        "SELECT MAX(COALESCE((SELECT MAX(ien) FROM dd_entry WHERE file = ?1), 0), "
        "COALESCE((SELECT ien FROM dd_last WHERE file = ?1), 0)) + 1");
    s.Text(1, file);
    s.Step();
    ien = s.ColumnInt(0);
  }
  Prepare("INSERT INTO dd_entry(file, ien) VALUES(?1, ?2)").Text(1, file).Int(2, ien).Run();
  Prepare(
      "INSERT INTO dd_last(file, ien) VALUES(?1, ?2) "
      "ON CONFLICT(file) DO UPDATE SET ien = MAX(ien, excluded.ien)")
      .Text(1, file)
      .Int(2, ien)
      .Run();
  return ien;
}

void Database::Delete(const std::string& file, int64_t ien) {
  Prepare("DELETE FROM dd_value WHERE file = ?1 AND ien = ?2").Text(1, file).Int(2, ien).Run();
  Prepare("DELETE FROM dd_entry WHERE file = ?1 AND ien = ?2").Text(1, file).Int(2, ien).Run();
}

std::string Database::Value(const std::string& file, int64_t ien, const std::string& field) {
  Statement s = Prepare("SELECT value FROM dd_value WHERE file = ?1 AND ien = ?2 AND field = ?3");
  s.Text(1, file).Int(2, ien).Text(3, field);
  return s.Step() ? s.ColumnText(0) : std::string();
}

std::map<std::string, std::string> Database::Values(const std::string& file, int64_t ien) {
  std::map<std::string, std::string> out;
  Statement s = Prepare("SELECT field, value FROM dd_value WHERE file = ?1 AND ien = ?2");
  s.Text(1, file).Int(2, ien);
  while (s.Step()) out[s.ColumnText(0)] = s.ColumnText(1);
  return out;
}

void Database::SetValue(const std::string& file, int64_t ien, const std::string& field,
                        const std::string& value) {
  if (value.empty()) {
    Prepare("DELETE FROM dd_value WHERE file = ?1 AND ien = ?2 AND field = ?3")
        .Text(1, file)
        .Int(2, ien)
        .Text(3, field)
        .Run();
    return;
  }
  Prepare("INSERT OR REPLACE INTO dd_value(file, ien, field, value) VALUES(?1, ?2, ?3, ?4)")
      .Text(1, file)
      .Int(2, ien)
      .Text(3, field)
      .Text(4, value)
      .Run();
}

std::vector<int64_t> Database::WithValue(const std::string& file, const std::string& field,
                                         const std::string& value) {
  std::vector<int64_t> out;
  Statement s = Prepare(
      "SELECT ien FROM dd_value WHERE file = ?1 AND field = ?2 AND value = ?3 ORDER BY ien");
  s.Text(1, file).Text(2, field).Text(3, value);
  while (s.Step()) out.push_back(s.ColumnInt(0));
  return out;
}

std::string Database::ZeroNode(const std::string& file, int64_t ien) {
  const FileDef* def = dict_->File(file);
  if (def == nullptr) return {};
  const std::map<std::string, std::string> values = Values(file, ien);
  std::vector<std::string> pieces;
  for (const FieldDef& f : def->fields) {
    if (f.zeroPiece <= 0) continue;
    if (pieces.size() < static_cast<size_t>(f.zeroPiece)) pieces.resize(f.zeroPiece);
    const auto found = values.find(f.number);
    if (found != values.end()) pieces[f.zeroPiece - 1] = found->second;
  }
  std::string node;
  for (size_t i = 0; i < pieces.size(); ++i) node += (i ? "^" : "") + pieces[i];
  return node;
}

int64_t Database::Count(const std::string& file) {
  Statement s = Prepare("SELECT COUNT(*) FROM dd_entry WHERE file = ?1");
  s.Text(1, file);
  s.Step();
  return s.ColumnInt(0);
}

void Database::WalkByValue(const std::string& file, const std::string& field,
                           const std::string& from, int64_t fromIen, bool hasFrom, bool backwards,
                           const Visitor& visit) {
  const char* sql =
      backwards
          ? (hasFrom ? "SELECT ien, value FROM dd_value WHERE file = ?1 AND field = ?2 AND "
                       "value <= ?3 AND (value < ?3 OR ien < ?4) ORDER BY value DESC, ien DESC"
                     : "SELECT ien, value FROM dd_value WHERE file = ?1 AND field = ?2 "
                       "ORDER BY value DESC, ien DESC")
          : "SELECT ien, value FROM dd_value WHERE file = ?1 AND field = ?2 AND "
            "value >= ?3 AND (value > ?3 OR ien > ?4) ORDER BY value, ien";
  Statement s = Prepare(sql);
  s.Text(1, file).Text(2, field);
  if (!backwards || hasFrom) {
    s.Text(3, hasFrom ? from : std::string());
    s.Int(4, hasFrom ? fromIen : 0);
  }
  while (s.Step()) {
    if (!visit(s.ColumnInt(0), s.ColumnText(1))) return;
  }
}

void Database::WalkByNumber(const std::string& file, int64_t fromIen, bool hasFrom, bool backwards,
                            const Visitor& visit) {
  Statement s =
      Prepare(backwards ? "SELECT ien FROM dd_entry WHERE file = ?1 AND ien < ?2 "
                          "ORDER BY ien DESC"
                        : "SELECT ien FROM dd_entry WHERE file = ?1 AND ien > ?2 ORDER BY ien");
  s.Text(1, file).Int(2, hasFrom ? fromIen : (backwards ? std::numeric_limits<int64_t>::max() : 0));
  while (s.Step()) {
    const int64_t ien = s.ColumnInt(0);
    if (!visit(ien, std::to_string(ien))) return;
  }
}

void Database::Begin() {
  Exec("BEGIN IMMEDIATE");
}
void Database::Commit() {
  Exec("COMMIT");
}
void Database::Rollback() {
  char* error = nullptr;
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, &error);
  sqlite3_free(error);
}

void Database::CopyFrom(Database& source) {
  if (&source == this) return;
  sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source.db_, "main");
  if (backup == nullptr) throw DatabaseError(sqlite3_errmsg(db_));
  sqlite3_backup_step(backup, -1);
  if (sqlite3_backup_finish(backup) != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(db_));
  dict_ = source.dict_;
}

PointerLookup Database::Lookup() {
  PointerLookup lookup;
  auto number = [](const std::string& ien) -> int64_t {
    return ien.size() <= 15 && base::IsDigits(ien) ? std::stoll(ien) : 0;
  };
  lookup.exists = [this, number](const std::string& file, const std::string& ien) {
    const int64_t n = number(ien);
    return n > 0 && Exists(file, n);
  };
  lookup.byName = [this](const std::string& file, const std::string& name) {
    std::vector<std::string> out;
    const FileDef* def = dict_->File(file);
    if (def == nullptr) return out;
    for (int64_t ien : WithValue(file, def->nameField, name)) out.push_back(std::to_string(ien));
    return out;
  };
  lookup.name = [this, number](const std::string& file, const std::string& ien) {
    const FileDef* def = dict_->File(file);
    return def == nullptr ? std::string() : Value(file, number(ien), def->nameField);
  };
  lookup.passes = [this, number](const std::string& file, const std::string& ien,
                                 const std::string& screenText) {
    std::string reason;
    const auto screen = Screen::Parse(screenText, reason);
    return screen && screen->Passes(ZeroNode(file, number(ien)));
  };
  return lookup;
}

}  // namespace kestro::dd
