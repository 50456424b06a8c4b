// The real GTK dialog, driven the way a viewer would: controls are found in the open
// window and clicked from a timer while the dialog runs modally.
#include "app/SetupDialogView.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Controls {
    GtkWidget* dialog = nullptr;
    std::vector<GtkWidget*> buttons, checkBoxes, comboBoxes;
};

void collect(GtkWidget* widget, Controls& found)
{
    if (GTK_IS_CHECK_BUTTON(widget))
        found.checkBoxes.push_back(widget);
    else if (GTK_IS_BUTTON(widget))
        found.buttons.push_back(widget);
    else if (GTK_IS_COMBO_BOX(widget))
        found.comboBoxes.push_back(widget);
    if (GTK_IS_CONTAINER(widget) && !GTK_IS_COMBO_BOX(widget) && !GTK_IS_BUTTON(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c; c = c->next)
            collect(GTK_WIDGET(c->data), found);
        g_list_free(children);
    }
}

Controls openDialog()
{
    Controls found;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))
            && g_strcmp0(gtk_window_get_title(GTK_WINDOW(w->data)), "Tindesol af 1923") == 0)
            found.dialog = GTK_WIDGET(w->data);
    g_list_free(windows);
    if (found.dialog)
        collect(found.dialog, found);
    return found;
}

GtkWidget* buttonLabelled(const Controls& c, const char* text)
{
    for (GtkWidget* b : c.buttons)
        if (g_strcmp0(gtk_button_get_label(GTK_BUTTON(b)), text) == 0)
            return b;
    return nullptr;
}

// Runs `act` on the dialog once it is on screen, then lets it close.
SetupResult runWith(WindowSettings& record, std::function<void(Controls&)> act)
{
    static std::function<void(Controls&)> pending;
    pending = std::move(act);
    g_timeout_add(50, +[](gpointer) -> gboolean {
        Controls controls = openDialog();
        if (!controls.dialog)
            return G_SOURCE_CONTINUE;
        pending(controls);
        return G_SOURCE_REMOVE;
    }, nullptr);
    return runSetupDialog(record);
}

WindowSettings callersRecord()
{
    WindowSettings record;
    record.alwaysOnTop = false;
    return record;
}

} // namespace

TEST(SetupDialogView, ShowsTheControlsAndRunWritesTheRecord)
{
    WindowSettings record = callersRecord();
    bool alwaysOnTopGreyed = false;
    const SetupResult result = runWith(record, [&](Controls& c) {
        ASSERT_EQ(c.checkBoxes.size(), 3u);
        ASSERT_EQ(c.comboBoxes.size(), 2u);
        EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(c.comboBoxes[1])), 0); // "1x"
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.checkBoxes[2]), TRUE);  // vertical sync
        gtk_combo_box_set_active(GTK_COMBO_BOX(c.comboBoxes[1]), 3);             // "8x"
        gtk_button_clicked(GTK_BUTTON(c.checkBoxes[0]));                          // full screen
        alwaysOnTopGreyed = !gtk_widget_get_sensitive(c.checkBoxes[1]);
        gtk_button_clicked(GTK_BUTTON(buttonLabelled(c, "Run")));
    });
    EXPECT_EQ(result, SetupRun);
    EXPECT_TRUE(alwaysOnTopGreyed);
    EXPECT_TRUE(record.fullscreen);
    EXPECT_FALSE(record.alwaysOnTop);
    EXPECT_TRUE(record.verticalSync);
    EXPECT_EQ(record.samples, 8);
}

TEST(SetupDialogView, CancelAndTheCloseBoxLeaveTheRecordUntouched)
{
    const std::function<void(Controls&)> closings[] = {
        [](Controls& c) {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.checkBoxes[2]), TRUE);
            gtk_button_clicked(GTK_BUTTON(buttonLabelled(c, "Cancel")));
        },
        [](Controls& c) {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c.checkBoxes[2]), TRUE);
            gtk_window_close(GTK_WINDOW(c.dialog));
        },
    };
    for (const auto& close : closings) {
        WindowSettings record = callersRecord();
        EXPECT_EQ(runWith(record, close), SetupCancelled);
        EXPECT_FALSE(record.verticalSync);
        EXPECT_EQ(record.width, 1024);
        EXPECT_EQ(record.samples, 1);
    }
}
