// Every menu command: its code, its guards and notices in order, the dialog it reaches, and the
// state it leaves. Expectations come from the command table and the guards' texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/windows.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_table.hpp"
#include "shell/menu_model.hpp"
#include "shell/recent_files.hpp"

namespace velmo {
namespace {

const std::string kFile = "/.../data/four.fas";

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    for (const auto& e : CommandTable())
      if (*e.dialog) Fake(e.dialog);
    Fake("Form1");
  }
  void TearDown() override {
    for (const auto& e : CommandTable())
      if (*e.dialog) UnregisterDialog(e.dialog);
    UnregisterDialog("Form1");
    ResetProgramState();
  }
  void Fake(const std::string& name) {
    RegisterDialog(name, [this, name] {
      reached.push_back(name);
      if (on_dialog) on_dialog(name);
    });
  }
  // A file of n sequences, no sets, no coding region.
  static void LoadData(int n) {
    NumSequences = n;
    FileNumSequences = static_cast<std::int16_t>(n);
    NumSites = 12;
    FileSequenceNames.ReDim(n);
    SequenceIncluded.ReDim(n);
    for (int k = 1; k <= n; ++k) {
      FileSequenceNames(k) = 'S' + std::to_string(k);
      SequenceIncluded(k) = true;
    }
    DataFileShortName = kFile;
    MainMenu().SetCaption("cambio(0)", kFile);
    OpenDataFileCount = 1;
    FileCodingRegionsDefined(1) = -1;
  }
  static void AddSet(std::initializer_list<int> members, std::int16_t active = 1) {
    const long k = SequenceSets.Upper() + 1;
    SequenceSets.ReDimPreserve(k);
    for (int m : members) SequenceSets(k).secuenciaPop(SequenceSets(k).max() + 1, m);
    SequenceSets(k).activePop(active);
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const auto& m : host.Messages()) out.push_back(m.text);
    return out;
  }
  RecordingHost host;
  RecordingWindows windows;
  std::vector<std::string> reached;
  std::function<void(const std::string&)> on_dialog;
};

std::shared_ptr<CodPrefUnPref> Table(const std::string& name) {
  auto t = std::make_shared<CodPrefUnPref>();
  t->sName(name);
  t->sGC(1);
  return t;
}

// Beginnings of the messages, enough to tell them apart.
const char* kNoSets = "No Sequence Sets (Populations) defined !";
const char* kNoCoding = "No Protein Coding Region Defined !";
const char* kNotice = "No Protein Coding region defined. All sites will be considered as noncoding positions.";

TEST_F(CommandsTest, EveryCommandOnFourSequencesWithoutSetsOrCodingRegion) {
  struct Case {
    const char* item;
    std::vector<std::string> starts;  // messages, by their first characters
    const char* dialog;               // "" when none is reached
    std::int16_t code_after;
  } cases[] = {
      {"MenuPolisite", {}, "Form9", 0},
      {"MenuDnaPol", {}, "Form9", 2},
      {"MenuDLigamiento", {}, "Form9", 4},
      {"MenuTajimaTest", {}, "Form9", 5},
      {"MenuRecombination", {}, "Form9", 7},
      {"MenuFuLi", {}, "Form9", 11},
      {"MenuPairwise", {}, "Form9", 15},
      {"MenuIntraData", {}, "Form9", 24},
      {"MenuMultiBlock", {}, "Form9", 33},
      {"MenuSynonymous", {"Input data file: " + kFile + "\r\r" + kNotice}, "Form9", 8},
      {"MenuCodonUsage", {kNoCoding}, "", 23},
      {"MenuDnaDiverg2", {kNoSets}, "", 0},
      {"MenuGeneConversionNew", {kNoSets}, "", 0},
      {"MenuHKANew", {kNoSets}, "", 0},
      {"MenuFuLiOutgroupNew", {kNoSets}, "", 0},
      {"MenuMcDonadlKreitman2", {kNoCoding}, "", 1014},
      {"MenuPolDivergenceNew", {kNotice, kNoSets}, "", 0},
      {"MenuDnaFRegionesNew", {kNotice, kNoSets}, "", 0},
      {"MenuDNASlider", {kNotice, kNoSets}, "", 0},
      {"MenuGeneFlowNew", {kNoSets}, "", 0},
      {"MenuPrefUnprefCodons", {kNoCoding}, "", 1029},
      {"MenuMutationalInput", {kNoSets}, "", 0},
      {"MenuHBKtest", {}, "Form9b", 0},
      {"MenuPolimorphicSitesFile", {}, "Form9b", 0},
      {"MenuHaplotypeDataFile", {}, "Form9b", 0},
      {"MenuReverseComplement", {}, "Form9b", 0},
      {"MenuGenBank", {}, "Form9b", 0},
      {"MenuConcatenateDataFiles", {}, "Form9b", 0},
      {"MenuTranslateProteinDataFile", {kNoCoding}, "", 25},
      {"MenuModificaDataFile", {kNoCoding}, "", 26},
      {"MenuModificaDataFile2", {kNoCoding}, "", 1026},
      {"MenuGapsSW", {}, "Form17", 0},
      {"MenuSSMutations", {}, "Form17", 0},
      {"MenuGapsSeqSets", {}, "Form17", 0},
      {"MenuGeneCoal", {}, "frmArbolDLL", 0},
      {"MenuHKADirecto", {}, "Form13", 0},
      {"MenuDDistributions", {}, "Form20", 0},
      {"MenuIndependence", {}, "Form12", 0},
      {"MenuCalculator", {}, "Calculator", 0},
      {"MenuFormat", {}, "Form16", 0},
      {"MenuAsignarCodones", {}, "Form14", 0},
      {"MenuGeneticCode", {}, "Form15", 0},
      {"MenuGCPreferentTable", {}, "TBPrefUnPref", 0},
      {"MenuDefinePopulations", {}, "dlgDefPop", 0},
      {"MenuActivarPopulations", {}, "dlgActivePop", 0},
      {"MenuIncluirSeqs", {}, "Include_seqs", 0},
      {"MenuSalvarData", {}, "Form2", 0},
      {"DataInformacion", {}, "Form1", 0},
      {"verf1", {}, "mulpop1", 0},
      {"configuracion", {}, "Form4", 0},
      {"grafics", {}, "Form8", 0},
      {"cit", {}, "Form3", 0},
      {"acerca", {}, "AcercaDe", 0},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    LoadData(4);
    host.Clear();
    reached.clear();
    // Notices are confirmed, offers declined.
    for (const auto& s : c.starts) host.QueueAnswer(s == kNotice || s.find(kNotice) != std::string::npos ? MsgResult::OK : MsgResult::No);
    RunCommand(c.item);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), c.starts.size()) << c.item;
    for (std::size_t k = 0; k < texts.size(); ++k)
      EXPECT_EQ(texts[k].substr(0, c.starts[k].size()), c.starts[k]) << c.item << " message " << k;
    EXPECT_EQ(reached, *c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{}) << c.item;
    EXPECT_EQ(AnalysisCode, c.code_after) << c.item;
    EXPECT_EQ(InputRejected, 0) << c.item;
    EXPECT_EQ(host.unanswered, 0) << c.item;
  }
}

// The same commands on fixture files opened through File > Open, each file satisfying some of the
// guards, with the offers answered from a queue. The fake definition dialogs do what their OK
// does: the coding-region dialog assigns a region (and its OK sets the code to 0), the codon-table
// dialog chooses a table, the set dialog defines the sets of the case; the codon-preference
// options dialog clears DialogArgument when it loads.
class CommandsOnFixturesTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("velmo-commands-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    ::setenv("VELMO_CONFIG_DIR", dir_.c_str(), 1);
    shell_hooks.OpenFileDialog = [this](const FileDialogRequest&, std::string& path) {
      path = next_path;
      return true;
    };
  }
  void TearDown() override {
    shell_hooks = {};
    ::unsetenv("VELMO_CONFIG_DIR");
    std::filesystem::remove_all(dir_);
    CommandsTest::TearDown();
  }
  // File > Open of a fixture; true when it opened (its Data Information reached).
  bool OpenFixture(const std::string& name) {
    ResetProgramState();
    fConsultaCFA();
    next_path = std::string(VELMO_TEST_DATA_DIR) + "/shell/" + name;
    reached.clear();
    RunCommand("leer");
    const bool opened = reached == std::vector<std::string>{"Form1"} && OpenDataFileCount == 1;
    reached.clear();
    host.Clear();
    return opened;
  }
  std::filesystem::path dir_;
  std::string next_path;
};

TEST_F(CommandsOnFixturesTest, GuardedCommandsOnFilesThatSatisfyTheirGuards) {
  using R = MsgResult;
  const char* kOneSet = "No Sequence Sets (Populations) defined !\r\n\r\nThe present analysis requires, at least, one";
  const char* kNoTable = "There is no any Preferred/Unpreferred Codons Table assigned!";
  struct Case {
    const char* fixture;  // four.fas: no sets, no coding region; two_sets.nex: two sets of two,
                          // no coding region; sets.nex: two sets and a coding region
    const char* item;
    std::vector<R> answers;
    int sets_defined;                  // sets that the set dialog defines, when it is reached
    std::vector<std::string> starts;   // messages, by their first characters
    std::vector<std::string> dialogs;  // reached, in order
    std::int16_t code_after;
    std::int16_t argument;  // DialogArgument seen by the last dialog reached
  } cases[] = {
      // The count guards: three sequences pass the one-sequence guard only.
      {"three.fas", "MenuDnaPol", {}, 0, {}, {"Form9"}, 2, 0},
      {"three.fas", "MenuHaplotypeDataFile", {}, 0, {}, {"Form9b"}, 0, 0},
      {"three.fas", "MenuTajimaTest", {R::OK}, 0, {"Input data file: "}, {}, 5, 0},
      // Yes to a set offer runs Define Sequence Sets; the command goes on when the sets now
      // satisfy the guard and ends silently otherwise.
      {"four.fas", "MenuDnaDiverg2", {R::Yes}, 2, {kNoSets}, {"dlgDefPop", "Form11b"}, 0, 0},
      {"four.fas", "MenuDnaDiverg2", {R::Yes}, 1, {kNoSets}, {"dlgDefPop"}, 0, 0},
      {"four.fas", "MenuPolDivergenceNew", {R::OK, R::Yes}, 1, {kNotice, kNoSets}, {"dlgDefPop", "Form11b"}, 0, 0},
      {"four.fas", "MenuMutationalInput", {R::Yes}, 1, {kOneSet}, {"dlgDefPop", "UnPrefPrefOptions"}, 0, 1},
      {"four.fas", "MenuMutationalInput", {R::Yes}, 0, {kOneSet}, {"dlgDefPop"}, 0, 0},
      {"four.fas", "MenuGeneFlowNew", {R::Yes}, 2, {kNoSets}, {"dlgDefPop", "Form9c"}, 0, 2},
      // Two sets read from the file: the set guards pass; the coding guards still ask.
      {"two_sets.nex", "MenuDnaDiverg2", {}, 0, {}, {"Form11b"}, 0, 0},
      {"two_sets.nex", "MenuGeneConversionNew", {}, 0, {}, {"Form11b"}, 0, 0},
      {"two_sets.nex", "MenuHKANew", {}, 0, {}, {"Form11b"}, 0, 0},
      {"two_sets.nex", "MenuFuLiOutgroupNew", {}, 0, {}, {"Form11b"}, 0, 0},
      {"two_sets.nex", "MenuPolDivergenceNew", {R::OK}, 0, {kNotice}, {"Form11b"}, 0, 0},
      {"two_sets.nex", "MenuDnaFRegionesNew", {R::OK}, 0, {kNotice}, {"Form11b"}, 0, 0},
      {"two_sets.nex", "MenuDNASlider", {R::OK}, 0, {kNotice}, {"Form11b"}, 0, 0},
      {"two_sets.nex", "MenuDNASlider", {R::Cancel}, 0, {kNotice}, {}, 0, 0},
      {"two_sets.nex", "MenuGeneFlowNew", {}, 0, {}, {"Form9c"}, 0, 2},
      {"two_sets.nex", "MenuMutationalInput", {}, 0, {}, {"UnPrefPrefOptions"}, 0, 2},
      {"two_sets.nex", "MenuSynonymous", {R::OK}, 0, {"Input data file: "}, {"Form9"}, 8, 0},
      {"two_sets.nex", "MenuMcDonadlKreitman2", {R::Yes}, 0, {kNoCoding}, {"Form14", "Form11b"}, 0, 0},
      {"two_sets.nex", "MenuCodonUsage", {R::Yes}, 0, {kNoCoding}, {"Form14", "Form9"}, 23, 0},
      {"two_sets.nex", "MenuTranslateProteinDataFile", {R::Yes}, 0, {kNoCoding}, {"Form14", "Form9b"}, 0, 0},
      {"two_sets.nex", "MenuPrefUnprefCodons", {R::Yes, R::Yes}, 0, {kNoCoding, kNoTable},
       {"Form14", "TBPrefUnPref", "UnPrefPrefOptions"}, 0, 2},
      // Sets and a coding region read from the file: no notice, no coding offer.
      {"sets.nex", "MenuSynonymous", {}, 0, {}, {"Form9"}, 8, 0},
      {"sets.nex", "MenuCodonUsage", {}, 0, {}, {"Form9"}, 23, 0},
      {"sets.nex", "MenuMcDonadlKreitman2", {}, 0, {}, {"Form11b"}, 0, 0},
      {"sets.nex", "MenuPolDivergenceNew", {}, 0, {}, {"Form11b"}, 0, 0},
      {"sets.nex", "MenuDnaFRegionesNew", {}, 0, {}, {"Form11b"}, 0, 0},
      {"sets.nex", "MenuDNASlider", {}, 0, {}, {"Form11b"}, 0, 0},
      {"sets.nex", "MenuTranslateProteinDataFile", {}, 0, {}, {"Form9b"}, 0, 0},
      {"sets.nex", "MenuModificaDataFile", {}, 0, {}, {"Form9b"}, 0, 0},
      {"sets.nex", "MenuModificaDataFile2", {}, 0, {}, {"Form9b"}, 0, 0},
      // The file names no codon table: the table guard asks.
      {"sets.nex", "MenuPrefUnprefCodons", {R::No}, 0, {kNoTable}, {}, 1029, 0},
      {"sets.nex", "MenuPrefUnprefCodons", {R::Yes}, 0, {kNoTable}, {"TBPrefUnPref", "UnPrefPrefOptions"}, 0, 2},
  };
  int sets_defined = 0;
  std::int16_t argument = -1;
  on_dialog = [&](const std::string& name) {
    argument = DialogArgument;
    if (name == "Form14") {
      FileCodingRegionsDefined(1) = 1;
      AnalysisCode = 0;
    } else if (name == "TBPrefUnPref") {
      CurrentCodonPreferenceTable = Table("Drosophila");
    } else if (name == "dlgDefPop") {
      for (int k = 1; k <= sets_defined; ++k) AddSet({2 * k - 1, 2 * k});
    } else if (name == "UnPrefPrefOptions") {
      DialogArgument = 0;
    }
  };
  for (const auto& c : cases) {
    const std::string what = std::string(c.fixture) + " " + c.item;
    ASSERT_TRUE(OpenFixture(c.fixture)) << what;
    ASSERT_EQ(c.answers.size(), c.starts.size()) << what << ": one answer for each message";
    sets_defined = c.sets_defined;
    argument = -1;
    for (R a : c.answers) host.QueueAnswer(a);
    RunCommand(c.item);
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), c.starts.size()) << what;
    for (std::size_t k = 0; k < texts.size(); ++k)
      EXPECT_EQ(texts[k].substr(0, c.starts[k].size()), c.starts[k]) << what << " message " << k;
    EXPECT_EQ(reached, c.dialogs) << what;
    if (!c.dialogs.empty()) { EXPECT_EQ(argument, c.argument) << what; }
    EXPECT_EQ(AnalysisCode, c.code_after) << what;
    EXPECT_EQ(InputRejected, 0) << what;
    EXPECT_EQ(DialogArgument, 0) << what;
    EXPECT_EQ(host.unanswered, 0) << what;
  }
}

TEST_F(CommandsTest, CountGuardsRefuseWithTheirTexts) {
  struct Case {
    int sequences;
    const char* item;
    std::string text;
  } cases[] = {
      {1, "MenuDnaPol",
       "Input data file: " + kFile + "\r\n\r\nOnly one sequence in the Data File. Can't compute DNA Polymorphism."},
      {1, "MenuPolimorphicSitesFile",
       "Input data file: " + kFile +
           "\r\n\r\nOnly one sequence in the Data File. Can't create a file with the polymorphic sites"},
      {3, "MenuTajimaTest",
       "Input data file: " + kFile + "\r\n\r\nFour or more sequences are needed to compute the Tajima's Test."},
      {3, "MenuFuLi",
       "Input data file: " + kFile + "\r\n\r\nFour or more sequences are needed to compute the Fu and Li's Tests."},
      // One sequence and no coding region: only the count message, not the coding notice.
      {1, "MenuSynonymous",
       "Input data file: " + kFile +
           "\r\n\r\nOnly one sequence in the Data File. Can't compute Synonymous and NonSyn. Substitutions."},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    LoadData(c.sequences);
    host.Clear();
    reached.clear();
    RunCommand(c.item);
    ASSERT_EQ(Texts(), std::vector<std::string>{c.text}) << c.item;
    EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Information);
    EXPECT_TRUE(reached.empty()) << c.item;
    EXPECT_EQ(InputRejected, 0);
  }
  // One sequence does not stop Polymorphic Sites.
  RunCommand("MenuPolisite");
  EXPECT_EQ(reached, std::vector<std::string>{"Form9"});
}

TEST_F(CommandsTest, AcceptedOffersRunTheDefinitionCommands) {
  LoadData(4);
  // Yes to the set offer: the dialog defines two sets, and the command goes on to its dialog.
  on_dialog = [](const std::string& name) {
    if (name == "dlgDefPop") {
      AddSet({1, 2});
      AddSet({3, 4});
    }
  };
  host.QueueAnswer(MsgResult::Yes);
  RunCommand("MenuDnaDiverg2");
  EXPECT_EQ(reached, (std::vector<std::string>{"dlgDefPop", "Form11b"}));
  EXPECT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(AnalysisCode, 0);

  // Yes to the coding offer, but the dialog is cancelled: refused without a second message.
  reached.clear();
  host.Clear();
  on_dialog = nullptr;
  host.QueueAnswer(MsgResult::Yes);
  RunCommand("MenuCodonUsage");
  EXPECT_EQ(reached, std::vector<std::string>{"Form14"});
  EXPECT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Question);

  // Coding region assigned by the offer's dialog: the command sets its code again and goes on.
  reached.clear();
  host.Clear();
  on_dialog = [](const std::string& name) {
    if (name == "Form14") {
      FileCodingRegionsDefined(1) = 1;
      AnalysisCode = 0;
    }
  };
  host.QueueAnswer(MsgResult::Yes);
  RunCommand("MenuCodonUsage");
  EXPECT_EQ(reached, (std::vector<std::string>{"Form14", "Form9"}));
  EXPECT_EQ(AnalysisCode, 23);
}

TEST_F(CommandsTest, McDonaldKreitmanAsksForTheCodingRegionFirstAndWordsTheSetsForSpecies) {
  LoadData(4);
  host.QueueAnswer(MsgResult::No);
  RunCommand("MenuMcDonadlKreitman2");
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], std::string(kNoCoding) + "\r\n\r\nDo you want to define the Protein Coding Region now ?");
  host.Clear();
  FileCodingRegionsDefined(1) = 1;
  host.QueueAnswer(MsgResult::No);
  RunCommand("MenuMcDonadlKreitman2");
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_NE(Texts()[0].find("Each Set must include information of each species."), std::string::npos);
  // Cancel on the coding notice ends before the code is set.
  host.Clear();
  FileCodingRegionsDefined(1) = -1;
  AnalysisCode = 7;
  host.QueueAnswer(MsgResult::Cancel);
  RunCommand("MenuPolDivergenceNew");
  EXPECT_EQ(Texts().size(), 1u);
  EXPECT_EQ(AnalysisCode, 7);
}

TEST_F(CommandsTest, GeneFlowAndCodonPreferenceRefuseByTheirCounts) {
  LoadData(6);
  AddSet({1, 2});
  AddSet({3});
  // One active set with two included sequences and no inactive set of several: refused.
  RunCommand("MenuGeneFlowNew");
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], kFile + "\r\nThere is only 1 active populations with included sequences. Can't compute the "
                                "Gene Flow between/among populations.");
  EXPECT_TRUE(reached.empty());
  // Two such sets: the dialog opens with their number.
  host.Clear();
  AddSet({4, 5});
  std::int16_t argument = -1;
  on_dialog = [&](const std::string& name) {
    if (name == "Form9c") argument = DialogArgument;
  };
  RunCommand("MenuGeneFlowNew");
  EXPECT_EQ(reached, std::vector<std::string>{"Form9c"});
  EXPECT_EQ(argument, 2);
  EXPECT_EQ(DialogArgument, 0);
  EXPECT_EQ(SequenceSets(2).active(), 0);  // the one-member set ends inactive

  // Codon preference: only one set holds an included sequence.
  host.Clear();
  reached.clear();
  ResetProgramState();
  LoadData(4);
  FileCodingRegionsDefined(1) = 1;
  CurrentCodonPreferenceTable = Table("Drosophila");
  AddSet({1, 2});
  AddSet({3});
  SequenceIncluded(3) = false;
  RunCommand("MenuPrefUnprefCodons");
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], kFile + "\r\nThere are less than 2 populations with included sequences. Can't analyse the data.");
  // A table named UNKNOWN in any case counts as none.
  host.Clear();
  CurrentCodonPreferenceTable = Table("unKnown");
  host.QueueAnswer(MsgResult::No);
  RunCommand("MenuPrefUnprefCodons");
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].substr(0, 30), "There is no any Preferred/Unpr");
}

TEST_F(CommandsTest, DefineSequenceSetsHandsDistinctNamesAndAppliesTheActivationRules) {
  LoadData(3);
  for (int k = 1; k <= 3; ++k) FileSequenceNames(k) = "A";
  AddSet({1}, 0);  // flagged: fewer than two members before the dialog
  std::vector<std::string> names;
  on_dialog = [&](const std::string& name) {
    if (name != "dlgDefPop") return;
    names = DefPopDisplayNames;
    SequenceSets(1).secuenciaPop(2, 2);  // the dialog gives the set a second member
    AddSet({3});
  };
  RunCommand("MenuDefinePopulations");
  EXPECT_EQ(names, (std::vector<std::string>{"", "A_@1", "A_@2", "A                   "}));
  EXPECT_EQ(SequenceSets(1).active(), 1);
  EXPECT_EQ(SequenceSets(2).active(), 0);
}

// In a program without the forms libraries a command opens nothing and shows nothing; a generator
// goes on as after its dialog's Cancel.
TEST_F(CommandsTest, MissingDialogOpensNothingAndGeneratorsGoOnAsCancelled) {
  LoadData(4);
  UnregisterDialog("Form9b");
  UnregisterDialog("Form9");
  RunCommand("MenuReverseComplement");
  EXPECT_EQ(RunOutcome, 2);
  RunCommand("MenuDnaPol");
  EXPECT_TRUE(Texts().empty());
  EXPECT_TRUE(reached.empty());
  EXPECT_EQ(AnalysisCode, 2);
  EXPECT_FALSE(host.Busy());
}

TEST_F(CommandsTest, ToolbarRunsOnlyEnabledItems) {
  // No output: Save does nothing; nor does Open while a file is open.
  ToolbarClick(2);
  EXPECT_TRUE(host.Messages().empty());
  MainMenu().SetEnabled("leer", false);
  RunCommand("f1");
  ToolbarClick(0);
  EXPECT_TRUE(reached.empty());
  ToolbarClick(10);
  EXPECT_EQ(reached, std::vector<std::string>{"frmArbolDLL"});
}

// The documentation is found where the program runs: doc/ beside the executable (a build), else
// ../share/doc/velmo (an installed program); only a folder that holds README.md counts.
TEST(DocumentationFolderTest, BesideTheProgramOrInstalled) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(VELMO_BUILD_DIR) / "test-output" / "shell" / "documentation_folder";
  fs::remove_all(root);
  const fs::path bin = root / "bin", beside = bin / "doc", installed = root / "share" / "doc" / "velmo";
  fs::create_directories(bin);
  auto readme_in = [](const fs::path& folder) {
    fs::create_directories(folder);
    std::ofstream(folder / "README.md") << "# Velmo\n";
  };
  EXPECT_EQ(DocumentationFolder(bin.string()), "");
  fs::create_directories(beside);  // a doc/ folder without the README does not count
  EXPECT_EQ(DocumentationFolder(bin.string()), "");
  readme_in(installed);
  EXPECT_EQ(DocumentationFolder(bin.string()), installed.string());
  readme_in(beside);
  EXPECT_EQ(DocumentationFolder(bin.string()), beside.string());
  EXPECT_EQ(DocumentationFolder(""), "");
  fs::remove_all(root);
}

// A test program has no documentation beside it: the web-page commands show "Browser Error"
// without handing anything to the browser.
TEST_F(CommandsTest, WebPagesWithoutDocumentationShowTheBrowserError) {
  for (const char* item : {"VelmoWebPage", "VelmoBugReports"}) {
    SCOPED_TRACE(item);
    host.Clear();
    windows.calls.clear();
    RunCommand(item);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Browser Error"});
    EXPECT_TRUE(windows.calls.empty());
  }
}

}  // namespace
}  // namespace velmo
