/*
 * Constructs the preference tables; a collection shares ownership of its entries, so a handed-out
 * default table can outlive it.
 */
#include "codonpref/codon_preference_tables.hpp"

#include <utility>

namespace velmo {

CodPrefUnPref::CodPrefUnPref(std::string name, std::int16_t genetic_code)
    : name_(std::move(name)), gc_(genetic_code) {}

GCPrefUnPref::GCPrefUnPref() : tables_(0) { tables_(0) = std::make_shared<CodPrefUnPref>("None", 1); }

}  // namespace velmo
