#include "app/SetupDialogView.h"

#include "content/title/SetupTitle.h"

#include <gtk/gtk.h>

#include <initializer_list>

namespace {

// Dialog units of an 8-point dialog face in pixels: a quarter of the average character
// width across, an eighth of the character height down. The template's sizes serve as
// minimum sizes and its margins as the grid's; a widget that needs more room gets it.
constexpr double unitX = 1.5;
constexpr double unitY = 1.625;

struct Size {
    int w, h;
};

// The template's arrangement as grid cells: the title picture on the left over the full
// height, each label right-aligned beside the control it names, Run and Cancel at the
// bottom right. Rows and columns take their widgets' natural sizes, so the dialog grows
// with the theme and the font instead of assuming the template's pixel metrics.
enum Column { pictureColumn, labelColumn, controlColumn };
enum Row { resolutionRow, fullscreenRow, alwaysOnTopRow, verticalSyncRow, samplesRow, buttonRow, rowCount };

struct View {
    SetupDialog* model;
    GtkWidget* dialog;
    GtkWidget* resolution;
    GtkWidget* fullscreen;
    GtkWidget* alwaysOnTop;
    GtkWidget* verticalSync;
    GtkWidget* samples;
};

void setMinimumSize(GtkWidget* widget, Size s)
{
    gtk_widget_set_size_request(widget, int(s.w * unitX), int(s.h * unitY));
}

void label(GtkWidget* grid, const char* text, Row row, Size s)
{
    GtkWidget* widget = gtk_label_new(text);
    gtk_label_set_xalign(GTK_LABEL(widget), 1.0f);
    setMinimumSize(widget, s);
    gtk_grid_attach(GTK_GRID(grid), widget, labelColumn, row, 1, 1);
}

GtkWidget* control(GtkWidget* grid, GtkWidget* widget, Row row, Size s)
{
    setMinimumSize(widget, s);
    gtk_widget_set_halign(widget, GTK_ALIGN_START);
    gtk_widget_set_valign(widget, GTK_ALIGN_CENTER);
    gtk_grid_attach(GTK_GRID(grid), widget, controlColumn, row, 1, 1);
    return widget;
}

GtkWidget* comboBox(GtkWidget* grid, const std::vector<std::string>& lines, int selection, bool editable, Row row,
                    Size s)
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
    return control(grid, combo, row, {s.w, 12});
}

GtkWidget* checkBox(GtkWidget* grid, bool checked, Row row, Size s)
{
    GtkWidget* box = gtk_check_button_new();
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(box), checked);
    return control(grid, box, row, s);
}

GtkWidget* button(GtkWidget* row, View& view, const char* text, int response, Size s)
{
    GtkWidget* widget = gtk_button_new_with_label(text);
    g_object_set_data(G_OBJECT(widget), "response", GINT_TO_POINTER(response));
    g_signal_connect(widget, "clicked", G_CALLBACK(+[](GtkButton* b, gpointer dialog) {
                         gtk_dialog_response(GTK_DIALOG(dialog), GPOINTER_TO_INT(g_object_get_data(G_OBJECT(b), "response")));
                     }),
                     view.dialog);
    setMinimumSize(widget, s);
    gtk_container_add(GTK_CONTAINER(row), widget);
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

// The template is set in an 8-point face; the dialog keeps that size rather than the
// desktop's larger default. Point sizes still follow the desktop's font resolution.
void useDialogFont(GtkWidget* dialog)
{
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "* { font: 8pt Sans; }", -1, nullptr);
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(dialog), GTK_STYLE_PROVIDER(css),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
}

// Tab visits `widgets` in this order rather than in reading order.
void setTabOrder(GtkWidget* container, std::initializer_list<GtkWidget*> widgets)
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GList* chain = nullptr;
    for (GtkWidget* w : widgets)
        chain = g_list_append(chain, w);
    gtk_container_set_focus_chain(GTK_CONTAINER(container), chain);
    g_list_free(chain);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

GtkWidget* layoutGrid(GtkWidget* dialog)
{
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_column_spacing(GTK_GRID(grid), int(4 * unitX));
    gtk_grid_set_row_spacing(GTK_GRID(grid), int(2 * unitY));
    // The template's margins: 7 units round the picture and below the buttons, 6 right of them.
    gtk_widget_set_margin_start(grid, int(7 * unitX));
    gtk_widget_set_margin_top(grid, int(7 * unitY));
    gtk_widget_set_margin_end(grid, int(6 * unitX));
    gtk_widget_set_margin_bottom(grid, int(7 * unitY));
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), grid);
    return grid;
}

// The picture keeps the template's top left corner and reaches down beside every row; the
// rows keep their natural heights and the button row takes what the picture adds.
void placeTitlePicture(GtkWidget* grid)
{
    GtkWidget* picture = titlePicture();
    setMinimumSize(picture, {171, 87});
    gtk_widget_set_halign(picture, GTK_ALIGN_START);
    gtk_widget_set_valign(picture, GTK_ALIGN_START);
    gtk_widget_set_margin_end(picture, int(2 * unitX));
    gtk_grid_attach(GTK_GRID(grid), picture, pictureColumn, resolutionRow, 1, rowCount);
}

// Run and Cancel side by side at the bottom right, under the labels and controls.
GtkWidget* buttonRowOf(GtkWidget* grid)
{
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, int(1 * unitX));
    gtk_box_set_homogeneous(GTK_BOX(row), TRUE);
    gtk_widget_set_halign(row, GTK_ALIGN_END);
    gtk_widget_set_valign(row, GTK_ALIGN_END);
    gtk_widget_set_vexpand(row, TRUE);
    gtk_widget_set_margin_top(row, int(6 * unitY));
    gtk_grid_attach(GTK_GRID(grid), row, labelColumn, buttonRow, 2, 1);
    return row;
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

    GtkWidget* grid = layoutGrid(view.dialog);
    GtkWidget* buttons = buttonRowOf(grid);
    GtkWidget* run = button(buttons, view, "Run", SetupRun, {50, 14});
    GtkWidget* cancel = button(buttons, view, "Cancel", SetupCancelled, {50, 14});
    label(grid, "Resolution:", resolutionRow, {40, 10});
    view.resolution = comboBox(grid, model.resolutionLines, model.resolutionSelection, false, resolutionRow, {75, 125});
    label(grid, "Fullscreen:", fullscreenRow, {38, 10});
    view.fullscreen = checkBox(grid, model.fullscreenChecked, fullscreenRow, {9, 10});
    label(grid, "Always on top:", alwaysOnTopRow, {51, 10});
    view.alwaysOnTop = checkBox(grid, model.alwaysOnTopChecked, alwaysOnTopRow, {10, 10});
    gtk_widget_set_sensitive(view.alwaysOnTop, model.alwaysOnTopEnabled);
    label(grid, "Vertical sync:", verticalSyncRow, {49, 10});
    view.verticalSync = checkBox(grid, model.verticalSyncChecked, verticalSyncRow, {11, 10});
    label(grid, "Multisampling:", samplesRow, {50, 10});
    placeTitlePicture(grid);
    view.samples = comboBox(grid, model.sampleLines, model.sampleSelection, true, samplesRow, {26, 49});

    g_signal_connect(view.fullscreen, "toggled", G_CALLBACK(onFullscreenToggled), &view);

    // Tab order of the template: Run, Cancel, then the controls top to bottom.
    setTabOrder(buttons, {run, cancel});
    setTabOrder(grid, {buttons, view.resolution, view.fullscreen, view.alwaysOnTop, view.verticalSync, view.samples});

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
