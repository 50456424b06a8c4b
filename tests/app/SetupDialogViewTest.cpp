// The real GTK dialog, driven the way a viewer would: controls are found in the open
// window and clicked from a timer while the dialog runs modally.
#include "app/SetupDialogView.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The dialog's controls as the viewer sees them, each kind listed top to bottom, left to
// right on the screen, so a test names a control by where it stands, not by how the
// containers happen to keep their children.
struct Controls {
    GtkWidget* dialog = nullptr;
    std::vector<GtkWidget*> buttons, checkBoxes, comboBoxes, labels, pictures;

    std::vector<GtkWidget*> all() const
    {
        std::vector<GtkWidget*> every;
        for (const auto* kind : {&buttons, &checkBoxes, &comboBoxes, &labels, &pictures})
            every.insert(every.end(), kind->begin(), kind->end());
        return every;
    }
};

// A widget's rectangle in the dialog's coordinates.
GdkRectangle placeInDialog(GtkWidget* widget, GtkWidget* dialog)
{
    GdkRectangle r{0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
    gtk_widget_translate_coordinates(widget, dialog, 0, 0, &r.x, &r.y);
    return r;
}

void collect(GtkWidget* widget, Controls& found)
{
    if (!gtk_widget_get_visible(widget))
        return;
    if (GTK_IS_CHECK_BUTTON(widget))
        found.checkBoxes.push_back(widget);
    else if (GTK_IS_BUTTON(widget))
        found.buttons.push_back(widget);
    else if (GTK_IS_COMBO_BOX(widget))
        found.comboBoxes.push_back(widget);
    else if (GTK_IS_LABEL(widget))
        found.labels.push_back(widget);
    else if (GTK_IS_IMAGE(widget))
        found.pictures.push_back(widget);
    if (GTK_IS_CONTAINER(widget) && !GTK_IS_COMBO_BOX(widget) && !GTK_IS_BUTTON(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* c = children; c; c = c->next)
            collect(GTK_WIDGET(c->data), found);
        g_list_free(children);
    }
}

void sortByPlace(std::vector<GtkWidget*>& widgets, GtkWidget* dialog)
{
    std::stable_sort(widgets.begin(), widgets.end(), [dialog](GtkWidget* a, GtkWidget* b) {
        const GdkRectangle ra = placeInDialog(a, dialog), rb = placeInDialog(b, dialog);
        return ra.y != rb.y ? ra.y < rb.y : ra.x < rb.x;
    });
}

// The dialog once it is on screen with its final sizes, or no dialog yet.
Controls openDialog()
{
    Controls found;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))
            && g_strcmp0(gtk_window_get_title(GTK_WINDOW(w->data)), "Tindesol af 1923") == 0)
            found.dialog = GTK_WIDGET(w->data);
    g_list_free(windows);
    if (!found.dialog)
        return found;
    collect(found.dialog, found);
    for (auto* kind : {&found.buttons, &found.checkBoxes, &found.comboBoxes, &found.labels, &found.pictures})
        sortByPlace(*kind, found.dialog);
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
        // The server's answers to the mapping (exposure, focus) move GTK's focus state;
        // act only once they are in.
        gdk_display_sync(gtk_widget_get_display(controls.dialog));
        while (gtk_events_pending())
            gtk_main_iteration();
        pending(controls);
        // A failed assertion leaves `act` early: close the dialog, or the test never ends.
        if (::testing::Test::HasFatalFailure())
            gtk_dialog_response(GTK_DIALOG(controls.dialog), SetupCancelled);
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

// The control that holds `widget` (a combo box holds its button or text field).
GtkWidget* controlHolding(const Controls& c, GtkWidget* widget)
{
    for (GtkWidget* control : c.all())
        if (widget == control || (widget && gtk_widget_is_ancestor(widget, control)))
            return control;
    return nullptr;
}

// Names a control in a failure message by its text, or by its kind.
std::string describe(GtkWidget* widget)
{
    if (GTK_IS_LABEL(widget))
        return gtk_label_get_text(GTK_LABEL(widget));
    if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget)))
        return gtk_button_get_label(GTK_BUTTON(widget));
    return G_OBJECT_TYPE_NAME(widget);
}

// The dialog's texts: its labels and the labels inside its buttons.
std::vector<GtkWidget*> textsOf(const Controls& c)
{
    std::vector<GtkWidget*> texts = c.labels;
    for (GtkWidget* b : c.buttons)
        if (GTK_IS_LABEL(gtk_bin_get_child(GTK_BIN(b))))
            texts.push_back(gtk_bin_get_child(GTK_BIN(b)));
    return texts;
}

// Renders the desktop's text `factor` times larger while it lives, as a viewer's larger
// font setting would: point sizes follow the font resolution.
class FontScale {
public:
    explicit FontScale(double factor)
    {
        g_object_get(settings(), "gtk-xft-dpi", &saved, nullptr);
        const int base = saved > 0 ? saved : 96 * 1024;
        g_object_set(settings(), "gtk-xft-dpi", int(base * factor), nullptr);
    }
    ~FontScale() { g_object_set(settings(), "gtk-xft-dpi", saved, nullptr); }
    FontScale(const FontScale&) = delete;
    FontScale& operator=(const FontScale&) = delete;

private:
    static GtkSettings* settings() { return gtk_settings_get_default(); }
    int saved = 0;
};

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

TEST(SetupDialogView, TabVisitsRunCancelThenTheControlsTopToBottom)
{
    WindowSettings record = callersRecord();
    std::vector<int> visited; // places in the expected order of the control holding the focus
    runWith(record, [&](Controls& c) {
        ASSERT_EQ(c.checkBoxes.size(), 3u);
        ASSERT_EQ(c.comboBoxes.size(), 2u);
        const std::vector<GtkWidget*> order = {buttonLabelled(c, "Run"), buttonLabelled(c, "Cancel"), c.comboBoxes[0],
                                               c.checkBoxes[0],          c.checkBoxes[1],             c.checkBoxes[2],
                                               c.comboBoxes[1]};
        for (size_t i = 0; i < order.size(); ++i) {
            GtkWidget* focus = controlHolding(c, gtk_window_get_focus(GTK_WINDOW(c.dialog)));
            visited.push_back(int(std::find(order.begin(), order.end(), focus) - order.begin()));
            g_signal_emit_by_name(c.dialog, "move-focus", GTK_DIR_TAB_FORWARD);
        }
        gtk_button_clicked(GTK_BUTTON(buttonLabelled(c, "Cancel")));
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

// Under the toolkit's own theme no control covers another or leaves the window, and every
// text fits the room it was given; the same when the desktop's text is half as large again.
TEST(SetupDialogView, ControlsNeitherOverlapNorClipTheirText)
{
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    const struct {
        const char* name;
        double fontScale;
    } scales[] = {{"default font", 1.0}, {"font at 1.5x", 1.5}};
    std::vector<int> resolutionTextWidths;
    for (const auto& scale : scales) {
        SCOPED_TRACE(scale.name);
        FontScale font(scale.fontScale);
        WindowSettings record = callersRecord();
        runWith(record, [&](Controls& c) {
            const std::vector<GtkWidget*> controls = c.all();
            EXPECT_EQ(c.labels.size(), 5u);
            EXPECT_EQ(c.pictures.size(), 1u);
            const GdkRectangle window{0, 0, gtk_widget_get_allocated_width(c.dialog),
                                      gtk_widget_get_allocated_height(c.dialog)};
            for (size_t i = 0; i < controls.size(); ++i) {
                const GdkRectangle a = placeInDialog(controls[i], c.dialog);
                GdkRectangle inside;
                EXPECT_TRUE(gdk_rectangle_intersect(&a, &window, &inside) && gdk_rectangle_equal(&a, &inside))
                    << describe(controls[i]) << " leaves the window";
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const GdkRectangle b = placeInDialog(controls[j], c.dialog);
                    EXPECT_FALSE(gdk_rectangle_intersect(&a, &b, nullptr))
                        << describe(controls[i]) << " at " << a.x << "," << a.y << " " << a.width << "x" << a.height
                        << " overlaps " << describe(controls[j]) << " at " << b.x << "," << b.y << " " << b.width
                        << "x" << b.height;
                }
            }
            for (GtkWidget* label : textsOf(c)) {
                PangoLayout* text = gtk_label_get_layout(GTK_LABEL(label));
                int textWidth = 0, textHeight = 0; // as GTK lays the text out, in pixels
                pango_layout_get_pixel_size(text, &textWidth, &textHeight);
                EXPECT_FALSE(pango_layout_is_ellipsized(text)) << describe(label);
                EXPECT_LE(textWidth, gtk_widget_get_allocated_width(label)) << describe(label);
                EXPECT_LE(textHeight, gtk_widget_get_allocated_height(label)) << describe(label);
                if (describe(label) == "Resolution:")
                    resolutionTextWidths.push_back(textWidth);
            }
            gtk_button_clicked(GTK_BUTTON(buttonLabelled(c, "Cancel")));
        });
    }
    // The larger setting must really have enlarged the text, or it proved nothing.
    ASSERT_EQ(resolutionTextWidths.size(), 2u);
    EXPECT_GE(resolutionTextWidths[1], resolutionTextWidths[0] * 14 / 10);
}
