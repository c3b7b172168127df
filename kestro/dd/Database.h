#pragma once
// The entries of the data dictionary's files, kept in SQLite: one row per entry and one per
// stored (internal) value, with an index over every field's values that serves the name index
// of each file. The dictionary itself is kept in the same file and read back when it opens.
// Every text from a client reaches SQL as a bound parameter; the SQL texts are fixed.
//
// One Database is shared by all connection threads: callers hold Mutex() for a whole call.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestro/dd/Dictionary.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kestro::dd {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Database {
 public:
  // Opens (and creates) the file; ":memory:" gives a private in-memory database. A file
  // without a dictionary gets `dictionary`; one with a dictionary keeps its own.
  explicit Database(const std::string& path, const Dictionary& dictionary = Dictionary::Standard());
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  std::mutex& Mutex() { return mutex_; }
  const Dictionary& Dict() const { return *dict_; }

  // The date "T" stands for, as YYYYMMDD (the local date unless replaced).
  std::function<int()> Today;

  bool Exists(const std::string& file, int64_t ien);
  // A new entry: the next free number, or `requested` when it is given and free (else 0).
  int64_t NewEntry(const std::string& file, int64_t requested = 0);
  void Delete(const std::string& file, int64_t ien);
  std::string Value(const std::string& file, int64_t ien, const std::string& field);
  std::map<std::string, std::string> Values(const std::string& file, int64_t ien);
  // An empty value removes the field's value.
  void SetValue(const std::string& file, int64_t ien, const std::string& field,
                const std::string& value);
  // Entries whose value of `field` is exactly `value`.
  std::vector<int64_t> WithValue(const std::string& file, const std::string& field,
                                 const std::string& value);
  // The stored values on the zero node, joined with "^".
  std::string ZeroNode(const std::string& file, int64_t ien);
  int64_t Count(const std::string& file);

  // Walks the entries in the order of a field's values (the name index), starting after
  // (from, fromIen); the visitor returns false to stop.
  using Visitor = std::function<bool(int64_t ien, const std::string& key)>;
  void WalkByValue(const std::string& file, const std::string& field, const std::string& from,
                   int64_t fromIen, bool hasFrom, bool backwards, const Visitor& visit);
  // Walks the entries in the order of their numbers, starting after fromIen.
  void WalkByNumber(const std::string& file, int64_t fromIen, bool hasFrom, bool backwards,
                    const Visitor& visit);

  void Begin();
  void Commit();
  void Rollback();

  // Replaces everything this database holds with a copy of source's, its dictionary too: a
  // run of many cases can start each one from one seeded database instead of seeding again.
  void CopyFrom(Database& source);

  // The type rules' view of this database.
  PointerLookup Lookup();

 private:
  class Statement;
  Statement Prepare(const char* sql);
  void Exec(const char* sql);
  void SaveDictionary(const Dictionary& dictionary);
  void LoadDictionary();

  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> cache_;
  // Shared with the databases copied from this one; it never changes once read.
  std::shared_ptr<const Dictionary> dict_;
  std::mutex mutex_;
};

}  // namespace kestro::dd
