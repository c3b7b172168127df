#pragma once
// Users, their options, divisions and sign-on messages, kept in an SQLite file. Access and
// verify codes are stored only as salted password hashes; every text from a client reaches SQL
// as a bound parameter. One store is shared by all connection threads (calls are serialised;
// the slow hash checks run outside the lock).

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace kestro {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How much work a password hash costs. Interactive is the standard choice; Minimal exists only
// so that test servers start fast.
enum class HashCost { Interactive, Minimal };

struct User {
  int64_t id = 0;
  std::string name;
  bool disabled = false;
  bool mustChangeVerify = false;
  bool autoSignOn = false;
};

struct Division {
  std::string name;
  std::string code;
};

struct NewUser {
  std::string name;
  std::string accessCode;  // empty: the user cannot sign on with codes
  std::string verifyCode;
  bool disabled = false;
  bool mustChangeVerify = false;
  bool autoSignOn = false;
  std::vector<std::string> options;
  std::vector<Division> divisions;
  std::vector<std::string> messages;  // shown after a sign-on with codes
};

class UserStore {
 public:
  // Opens (and creates when needed) the file; ":memory:" gives a private in-memory store.
  UserStore(const std::string& path, HashCost cost);
  ~UserStore();
  UserStore(const UserStore&) = delete;
  UserStore& operator=(const UserStore&) = delete;

  // Inserts the user or replaces everything known about a user of the same name.
  int64_t PutUser(const NewUser& user);

  // The enabled or disabled user whose access code this is.
  std::optional<User> FindByAccessCode(const std::string& accessCode);
  bool VerifyCodeMatches(int64_t userId, const std::string& verifyCode);
  bool AccessCodeMatches(int64_t userId, const std::string& accessCode);
  void SetVerifyCode(int64_t userId, const std::string& verifyCode);
  // The user who signs on silently from the local machine: the first one with the setting.
  std::optional<User> AutoSignOnUser();
  std::optional<User> UserById(int64_t userId);

  bool HoldsOption(int64_t userId, const std::string& option);
  std::vector<Division> Divisions(int64_t userId);
  std::vector<std::string> Messages(int64_t userId);

  std::string Setting(const std::string& key, const std::string& fallback);
  void PutSetting(const std::string& key, const std::string& value);

  std::string Hash(const std::string& code) const;

 private:
  struct Statement;
  struct Credentials {
    int64_t id;
    std::string accessHash;
  };
  std::vector<Credentials> AllAccessHashes();
  std::string VerifyHash(int64_t userId);
  void Exec(const char* sql);

  sqlite3* db_ = nullptr;
  HashCost cost_;
  std::mutex mutex_;
};

}  // namespace kestro
