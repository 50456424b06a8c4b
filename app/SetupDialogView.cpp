#include "app/SetupDialogView.h"

#include "content/title/SetupTitle.h"

#include <gtk/gtk.h>

namespace {

// Dialog units of an 8-point Tahoma dialog in pixels: a quarter of the average character
// width across, an eighth of the character height down.
constexpr double unitX = 1.5;
constexpr double unitY = 1.625;

struct Placement {
    int x, y, w, h;
};

struct View {
    SetupDialog* model;
    GtkWidget* dialog;
    GtkWidget* resolution;
    GtkWidget* fullscreen;
    GtkWidget* alwaysOnTop;
    GtkWidget* verticalSync;
    GtkWidget* samples;
};

void place(GtkWidget* fixed, GtkWidget* widget, Placement p)
{
    gtk_widget_set_size_request(widget, int(p.w * unitX), int(p.h * unitY));
    gtk_fixed_put(GTK_FIXED(fixed), widget, int(p.x * unitX), int(p.y * unitY));
}

void label(GtkWidget* fixed, const char* text, Placement p)
{
    GtkWidget* widget = gtk_label_new(text);
    gtk_label_set_xalign(GTK_LABEL(widget), 1.0f);
    place(fixed, widget, p);
}

GtkWidget* comboBox(GtkWidget* fixed, const std::vector<std::string>& lines, int selection, bool editable,
                    Placement p)
{
    GtkWidget* combo = editable ? gtk_combo_box_text_new_with_entry() : gtk_combo_box_text_new();
    for (const std::string& line : lines)
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo), line.c_str());
    gtk_combo_box_set_active(GTK_COMBO_BOX(combo), selection);
    if (editable) {
        GtkEntry* entry = GTK_ENTRY(gtk_bin_get_child(GTK_BIN(combo)));
        gtk_entry_set_activates_default(entry, TRUE);
        gtk_entry_set_width_chars(entry, 3);
    }
    // The drop-down's height in the template includes its open list; the closed box is one line.
    place(fixed, combo, {p.x, p.y, p.w, 12});
    return combo;
}

GtkWidget* checkBox(GtkWidget* fixed, bool checked, Placement p)
{
    GtkWidget* box = gtk_check_button_new();
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(box), checked);
    place(fixed, box, p);
    return box;
}

GtkWidget* button(GtkWidget* fixed, View& view, const char* text, int response, Placement p)
{
    GtkWidget* widget = gtk_button_new_with_label(text);
    g_object_set_data(G_OBJECT(widget), "response", GINT_TO_POINTER(response));
    g_signal_connect(widget, "clicked", G_CALLBACK(+[](GtkButton* b, gpointer dialog) {
                         gtk_dialog_response(GTK_DIALOG(dialog), GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "response")));
                     }),
                     view.dialog);
    place(fixed, widget, p);
    return widget;
}

GtkWidget* titlePicture()
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("bmp", nullptr);
    GtkWidget* picture = nullptr;
    if (loader && gdk_pixbuf_loader_write(loader, setupTitleBitmap, setupTitleBitmapSize, nullptr)
        && gdk_pixbuf_loader_close(loader, nullptr))
        picture = gtk_image_new_from_pixbuf(gdk_pixbuf_loader_get_pixbuf(loader));
    if (loader)
        g_object_unref(loader);
    return picture ? picture : gtk_image_new();
}

void onFullscreenToggled(GtkToggleButton* box, gpointer data)
{
    View& view = *static_cast<View*>(data);
    view.model->fullscreenClicked(gtk_toggle_button_get_active(box));
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(view.alwaysOnTop), view.model->alwaysOnTopChecked);
    gtk_widget_set_sensitive(view.alwaysOnTop, view.model->alwaysOnTopEnabled);
}

// The samples field's line index, or none when the viewer typed text of their own.
int selectedSampleLine(GtkWidget* combo)
{
    return gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
}

void readControls(View& view)
{
    SetupDialog& model = *view.model;
    model.resolutionSelection = gtk_combo_box_get_active(GTK_COMBO_BOX(view.resolution));
    model.fullscreenChecked = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view.fullscreen));
    model.alwaysOnTopChecked = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view.alwaysOnTop));
    model.verticalSyncChecked = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view.verticalSync));
    model.sampleSelection = selectedSampleLine(view.samples);
}

// The template's metrics assume a small 8-point face; the desktop's default is larger.
void useDialogFont(GtkWidget* dialog)
{
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "* { font: 8pt Sans; }", -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(dialog), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

void build(View& view)
{
    SetupDialog& model = *view.model;
    view.dialog = gtk_dialog_new();
    GtkWindow* window = GTK_WINDOW(view.dialog);
    gtk_window_set_title(window, "Tindesol af 1923");
    gtk_window_set_modal(window, TRUE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    useDialogFont(view.dialog);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, int(318 * unitX), int(101 * unitY));
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(view.dialog))), fixed);

    GtkWidget* run = button(fixed, view, "Run", SetupRun, {211, 80, 50, 14});
    GtkWidget* cancel = button(fixed, view, "Cancel", SetupCancelled, {262, 80, 50, 14});
    label(fixed, "Resolution:", {191, 7, 40, 10});
    view.resolution = comboBox(fixed, model.resolutionLines, model.resolutionSelection, false, {237, 7, 75, 125});
    label(fixed, "Fullscreen:", {191, 20, 38, 10});
    view.fullscreen = checkBox(fixed, model.fullscreenChecked, {239, 20, 9, 10});
    label(fixed, "Always on top:", {179, 32, 51, 10});
    view.alwaysOnTop = checkBox(fixed, model.alwaysOnTopChecked, {239, 32, 10, 10});
    gtk_widget_set_sensitive(view.alwaysOnTop, model.alwaysOnTopEnabled);
    label(fixed, "Vertical sync:", {185, 44, 49, 10});
    view.verticalSync = checkBox(fixed, model.verticalSyncChecked, {239, 44, 11, 10});
    label(fixed, "Multisampling:", {185, 55, 50, 10});
    place(fixed, titlePicture(), {7, 7, 171, 87});
    view.samples = comboBox(fixed, model.sampleLines, model.sampleSelection, true, {239, 55, 26, 49});

    g_signal_connect(view.fullscreen, "toggled", G_CALLBACK(onFullscreenToggled), &view);

    // Tab order of the template: Run, Cancel, then the controls top to bottom.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GList* chain = nullptr;
    for (GtkWidget* w : {run, cancel, view.resolution, view.fullscreen, view.alwaysOnTop, view.verticalSync, view.samples})
        chain = g_list_append(chain, w);
    gtk_container_set_focus_chain(GTK_CONTAINER(fixed), chain);
    g_list_free(chain);
    G_GNUC_END_IGNORE_DEPRECATIONS

    gtk_widget_set_can_default(run, TRUE);
    gtk_window_set_default(window, run);
    gtk_widget_show_all(view.dialog);
    gtk_widget_grab_focus(run);
}

// Lets GTK take the closed dialog off the screen before SDL opens its window.
void settle()
{
    while (gtk_events_pending())
        gtk_main_iteration();
}

} // namespace

SetupResult runSetupDialog(WindowSettings& record)
{
    if (!gtk_init_check(nullptr, nullptr))
        return SetupUnavailable;
    SetupDialog model(record);
    model.open(primaryDisplayModes());

    View view{&model, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    build(view);
    const int response = gtk_dialog_run(GTK_DIALOG(view.dialog));
    if (response == SetupRun) {
        readControls(view);
        model.run();
    }
    gtk_widget_destroy(view.dialog);
    settle();
    return response == SetupRun ? SetupRun : SetupCancelled;
}
