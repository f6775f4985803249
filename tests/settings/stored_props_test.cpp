/*
 * Checks which stored property entries are matched to a window's components, and how a storage
 * path takes in the window's name. Both functions get literal input, so no window or storage is
 * involved.
 */
#include "settings/stored_props.h"

#include <gtest/gtest.h>

#include "settings/form_storage.h"

namespace {

using settings::ComponentKind;
using settings::Property;

TEST(StoredProps, entries_resolved_against_the_components) {
  const std::vector<settings::Component> components = {
      {"edSourFile", ComponentKind::FileNameField},
      {"edDestFile", ComponentKind::FileNameField},
      {"mem", ComponentKind::Memo},
      {"Button1", ComponentKind::Other},
  };
  const std::vector<settings::StoredProp> props = settings::ResolveStoredProps(
      {"edDestFile.FileName", " mem . lines ", "EDSOURFILE.filename", "nodot", ".FileName", "mem.", "Label9.Caption",
       "Button1.Caption", "mem.FileName", "edSourFile.FileName.x"},
      components);
  // Three of the ten entries resolve, in the order given. ASSERT rather than EXPECT, because the
  // indexing below would run past the end of a shorter result.
  ASSERT_EQ(props.size(), 3u);
  EXPECT_EQ(props[0].component, "edDestFile");
  EXPECT_EQ(props[0].property, Property::FileName);
  EXPECT_EQ(props[0].valueName, "edDestFile_FileName");
  EXPECT_EQ(props[1].component, "mem");
  EXPECT_EQ(props[1].property, Property::Lines);
  EXPECT_EQ(props[1].valueName, "mem_Lines");
  // The value name takes the component's and the property's own spelling.
  EXPECT_EQ(props[2].valueName, "edSourFile_FileName");
}

TEST(StoredProps, storage_path_names_the_window) {
  EXPECT_EQ(settings::StoragePath("%FORM_NAME%\\", "Form5"), "Form5");
  // Only the first placeholder is replaced, whatever its case, and both trailing backslashes go.
  EXPECT_EQ(settings::StoragePath("Top\\%form_name%\\%FORM_NAME%\\\\", "Form5"), "Top\\Form5\\%FORM_NAME%");
  EXPECT_EQ(settings::StoragePath("Plain", "Form5"), "Plain");
}

}  // namespace
