// What the test programs include most: GoogleTest and the standard headers of the test files.
#pragma once
#include "std.hpp"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>
