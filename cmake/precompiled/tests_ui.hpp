// The end-to-end test programs: the test headers and the Qt headers of the windows they drive.
#pragma once
#include "tests.hpp"
#include "qt.hpp"
