#include "kestro/server/UserStore.h"

#include <sodium.h>
#include <sqlite3.h>

namespace kestro {

// A prepared statement whose parameters are always bound, never spliced into the text.
struct UserStore::Statement {
  Statement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw StoreError(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement& Bind(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, int64_t value) {
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
  }
  // True while there is a row.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw StoreError(std::string("SQL step failed: ") + sqlite3_errmsg(db_));
  }
  std::string Text(int column) {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }
  int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

namespace {

const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE,
  access_hash TEXT,
  verify_hash TEXT,
  disabled INTEGER NOT NULL DEFAULT 0,
  must_change_verify INTEGER NOT NULL DEFAULT 0,
  auto_signon INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS user_options (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  option TEXT NOT NULL,
  PRIMARY KEY (user_id, option));
CREATE TABLE IF NOT EXISTS user_divisions (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  seq INTEGER NOT NULL,
  name TEXT NOT NULL,
  code TEXT NOT NULL,
  PRIMARY KEY (user_id, seq));
CREATE TABLE IF NOT EXISTS user_messages (
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  seq INTEGER NOT NULL,
  text TEXT NOT NULL,
  PRIMARY KEY (user_id, seq));
CREATE TABLE IF NOT EXISTS settings (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL);
)sql";

}  // namespace

UserStore::UserStore(const std::string& path, HashCost cost) : cost_(cost) {
  if (sodium_init() < 0) throw StoreError("libsodium could not be initialised");
  if (sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(db_, 5000);
  Exec("PRAGMA foreign_keys = ON");
  Exec(kSchema);
}

UserStore::~UserStore() {
  sqlite3_close(db_);
}

void UserStore::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw StoreError("SQL failed: " + message);
  }
}

std::string UserStore::Hash(const std::string& code) const {
  const unsigned long long ops = cost_ == HashCost::Interactive ? crypto_pwhash_OPSLIMIT_INTERACTIVE
                                                                : crypto_pwhash_OPSLIMIT_MIN;
  const size_t mem = cost_ == HashCost::Interactive ? crypto_pwhash_MEMLIMIT_INTERACTIVE
                                                    : crypto_pwhash_MEMLIMIT_MIN;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, code.data(), code.size(), ops, mem) != 0)
    throw StoreError("out of memory while hashing a code");
  return out;
}

namespace {
bool Matches(const std::string& hash, const std::string& code) {
  return !hash.empty() && !code.empty() &&
         crypto_pwhash_str_verify(hash.c_str(), code.data(), code.size()) == 0;
}
}  // namespace

int64_t UserStore::PutUser(const NewUser& user) {
  // Hash first: it is slow and needs no lock.
  const std::string accessHash = user.accessCode.empty() ? std::string() : Hash(user.accessCode);
  const std::string verifyHash = user.verifyCode.empty() ? std::string() : Hash(user.verifyCode);
  std::lock_guard lock(mutex_);
  Exec("BEGIN");
  try {
    Statement(db_, "INSERT OR IGNORE INTO users (name) VALUES (?1)").Bind(1, user.name).Step();
    Statement find(db_, "SELECT id FROM users WHERE name = ?1");
    find.Bind(1, user.name);
    find.Step();
    const int64_t id = find.Int(0);
    Statement(db_,
              "UPDATE users SET access_hash = NULLIF(?2, ''), verify_hash = NULLIF(?3, ''), "
              "disabled = ?4, must_change_verify = ?5, auto_signon = ?6 WHERE id = ?1")
        .Bind(1, id)
        .Bind(2, accessHash)
        .Bind(3, verifyHash)
        .Bind(4, int64_t{user.disabled})
        .Bind(5, int64_t{user.mustChangeVerify})
        .Bind(6, int64_t{user.autoSignOn})
        .Step();
    for (const char* sql : {"DELETE FROM user_options WHERE user_id = ?1",
                            "DELETE FROM user_divisions WHERE user_id = ?1",
                            "DELETE FROM user_messages WHERE user_id = ?1"})
      Statement(db_, sql).Bind(1, id).Step();
    for (const std::string& option : user.options)
      Statement(db_, "INSERT OR IGNORE INTO user_options (user_id, option) VALUES (?1, ?2)")
          .Bind(1, id)
          .Bind(2, option)
          .Step();
    int64_t seq = 0;
    for (const Division& division : user.divisions)
      Statement(db_,
                "INSERT INTO user_divisions (user_id, seq, name, code) VALUES (?1, ?2, ?3, ?4)")
          .Bind(1, id)
          .Bind(2, ++seq)
          .Bind(3, division.name)
          .Bind(4, division.code)
          .Step();
    seq = 0;
    for (const std::string& text : user.messages)
      Statement(db_, "INSERT INTO user_messages (user_id, seq, text) VALUES (?1, ?2, ?3)")
          .Bind(1, id)
          .Bind(2, ++seq)
          .Bind(3, text)
          .Step();
    Exec("COMMIT");
    return id;
  } catch (...) {
    Exec("ROLLBACK");
    throw;
  }
}

namespace {
const char* const kUserColumns =
    "SELECT id, name, disabled, must_change_verify, auto_signon FROM users ";
}

std::optional<User> UserStore::UserById(int64_t userId) {
  std::lock_guard lock(mutex_);
  Statement query(db_, (std::string(kUserColumns) + "WHERE id = ?1").c_str());
  query.Bind(1, userId);
  if (!query.Step()) return std::nullopt;
  return User{query.Int(0), query.Text(1), query.Int(2) != 0, query.Int(3) != 0, query.Int(4) != 0};
}

std::vector<UserStore::Credentials> UserStore::AllAccessHashes() {
  std::lock_guard lock(mutex_);
  std::vector<Credentials> out;
  Statement query(db_,
                  "SELECT id, access_hash FROM users WHERE access_hash IS NOT NULL ORDER BY id");
  while (query.Step()) out.push_back({query.Int(0), query.Text(1)});
  return out;
}

std::string UserStore::VerifyHash(int64_t userId) {
  std::lock_guard lock(mutex_);
  Statement query(db_, "SELECT verify_hash FROM users WHERE id = ?1");
  query.Bind(1, userId);
  return query.Step() ? query.Text(0) : std::string();
}

std::optional<User> UserStore::FindByAccessCode(const std::string& accessCode) {
  if (accessCode.empty()) return std::nullopt;
  // Salted hashes cannot be looked up, only checked one by one; the user list is short.
  for (const Credentials& entry : AllAccessHashes())
    if (Matches(entry.accessHash, accessCode)) return UserById(entry.id);
  return std::nullopt;
}

bool UserStore::AccessCodeMatches(int64_t userId, const std::string& accessCode) {
  for (const Credentials& entry : AllAccessHashes())
    if (entry.id == userId) return Matches(entry.accessHash, accessCode);
  return false;
}

bool UserStore::VerifyCodeMatches(int64_t userId, const std::string& verifyCode) {
  return Matches(VerifyHash(userId), verifyCode);
}

void UserStore::SetVerifyCode(int64_t userId, const std::string& verifyCode) {
  const std::string hash = Hash(verifyCode);
  std::lock_guard lock(mutex_);
  Statement(db_, "UPDATE users SET verify_hash = ?2, must_change_verify = 0 WHERE id = ?1")
      .Bind(1, userId)
      .Bind(2, hash)
      .Step();
}

std::optional<User> UserStore::AutoSignOnUser() {
  std::lock_guard lock(mutex_);
  Statement query(db_, (std::string(kUserColumns) +
                        "WHERE auto_signon = 1 AND disabled = 0 ORDER BY id LIMIT 1")
                           .c_str());
  if (!query.Step()) return std::nullopt;
  return User{query.Int(0), query.Text(1), query.Int(2) != 0, query.Int(3) != 0, query.Int(4) != 0};
}

bool UserStore::HoldsOption(int64_t userId, const std::string& option) {
  std::lock_guard lock(mutex_);
  Statement query(db_, "SELECT 1 FROM user_options WHERE user_id = ?1 AND option = ?2");
  query.Bind(1, userId).Bind(2, option);
  return query.Step();
}

std::vector<Division> UserStore::Divisions(int64_t userId) {
  std::lock_guard lock(mutex_);
  std::vector<Division> out;
  Statement query(db_, "SELECT name, code FROM user_divisions WHERE user_id = ?1 ORDER BY seq");
  query.Bind(1, userId);
  while (query.Step()) out.push_back({query.Text(0), query.Text(1)});
  return out;
}

std::vector<std::string> UserStore::Messages(int64_t userId) {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  Statement query(db_, "SELECT text FROM user_messages WHERE user_id = ?1 ORDER BY seq");
  query.Bind(1, userId);
  while (query.Step()) out.push_back(query.Text(0));
  return out;
}

std::string UserStore::Setting(const std::string& key, const std::string& fallback) {
  std::lock_guard lock(mutex_);
  Statement query(db_, "SELECT value FROM settings WHERE key = ?1");
  query.Bind(1, key);
  return query.Step() ? query.Text(0) : fallback;
}

void UserStore::PutSetting(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  Statement(db_, "INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)")
      .Bind(1, key)
      .Bind(2, value)
      .Step();
}

}  // namespace kestro
