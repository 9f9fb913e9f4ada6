// What the Qt file dialogs are set up with for the macro and profile files.
#include "ui/QtFileDialogs.h"

#include <QComboBox>
#include <QFileDialog>

#include <gtest/gtest.h>

namespace virevur
{
namespace
{

TEST(QtFileDialogsTest, FiltersKeepTheirDescriptionsAndPatterns)
{
    EXPECT_EQ(QtFileDialogs::nameFilters("All Files(*.dat)|*.dat||"),
              QStringList{QStringLiteral("All Files(*.dat) (*.dat)")});
    EXPECT_EQ(
        QtFileDialogs::nameFilters("Profiles|*.ini;*.txt|Macros|*.dat||"),
        (QStringList{QStringLiteral("Profiles (*.ini *.txt)"), QStringLiteral("Macros (*.dat)")}));
}

TEST(QtFileDialogsTest, TheSaveDialogAddsTheExtensionAndAsksBeforeOverwriting)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QtFileDialogs::configure(
        dialog,
        FileDialogRequest::save("All Files(*.dat)|*.dat||", QDir::tempPath().toStdString(), "dat"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("dat"));
    EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(QDir::tempPath()).absolutePath());
    // One entry, shown by its description alone.
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 1);
    EXPECT_EQ(types->itemText(0), QStringLiteral("All Files(*.dat)"));
}

TEST(QtFileDialogsTest, TheOpenDialogTakesAnExistingFile)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QtFileDialogs::configure(dialog, FileDialogRequest::open("All Files(*.ini)|*.ini||", "/"));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("All Files(*.ini) (*.ini)")});
    EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
}

} // namespace
} // namespace virevur
