#pragma once
// Codon-preference tables: one table (CodPrefUnPref) gives each codon a preference state for a
// genetic code; a collection (GCPrefUnPref) holds the tables the program knows, table 0 being the
// default table "None".
#include <cstdint>
#include <memory>
#include <string>

#include "platform/array.hpp"

namespace velmo {

class CodPrefUnPref {
 public:
  CodPrefUnPref(std::string name, std::int16_t genetic_code);

  [[nodiscard]] const std::string& name() const noexcept { return name_; }
  // The genetic code (1 to 10) the table was made for.
  [[nodiscard]] std::int16_t GC() const noexcept { return gc_; }
  // True when the table was read from a file (a NEXUS CODONUSAGE block or a table file).
  [[nodiscard]] bool fromFile() const noexcept { return from_file_; }
  void setFromFile(bool f) noexcept { from_file_ = f; }
  // Preference state of codon 1 to 64 (0 to 6).
  [[nodiscard]] std::int16_t state(long codon) const { return states_(codon); }
  void setState(long codon, std::int16_t s) { states_(codon) = s; }

 private:
  std::string name_;
  std::int16_t gc_;
  bool from_file_ = false;
  Array1<std::int16_t> states_{64};
};

class GCPrefUnPref {
 public:
  // A new collection holds the default table "None" (genetic code 1) as table 0.
  GCPrefUnPref();

  // The default table, "None".
  [[nodiscard]] std::shared_ptr<CodPrefUnPref> defaultTable() const { return tables_(0); }

 protected:
  Array1<std::shared_ptr<CodPrefUnPref>> tables_;
};

}  // namespace velmo
