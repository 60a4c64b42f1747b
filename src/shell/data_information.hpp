#pragma once
// The Data Information summary of the open data file: 15 rows of label and value.
#include <string>
#include <utility>
#include <vector>

namespace velmo {

using DataInformationRow = std::pair<std::string, std::string>;
// The rows as the window shows them now, read from the data model.
[[nodiscard]] std::vector<DataInformationRow> DataInformationRows();
// Fills the rows the window shows (DataInformationShown) and its title panel stays as the last
// open set it.
void ShowDataInformation();
extern std::vector<DataInformationRow> DataInformationShown;
// The window's title panel: the shortened path of the file, written at each successful open.
extern std::string DataInformationTitle;
// Display > Data Info: fills the rows and shows the window modally.
void DataInformationCommand();

}  // namespace velmo
