// The floor for the picture's CPU measurement: a GTK 4 window holding only a GL area that is
// cleared and redrawn every frame, at the given size of its GL area.
#include <epoxy/gl.h>
#include <gtk/gtk.h>

#include <cstdlib>

namespace {

int width = 1080, height = 612;

gboolean render(GtkGLArea*, GdkGLContext*, gpointer) {
    glClearColor(0.1f, 0.12f, 0.15f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return TRUE;
}

gboolean tick(GtkWidget* area, GdkFrameClock*, gpointer) {
    gtk_gl_area_queue_render(GTK_GL_AREA(area));
    return G_SOURCE_CONTINUE;
}

void activate(GtkApplication* application, gpointer) {
    GtkWidget* window = gtk_application_window_new(application);
    GtkWidget* area = gtk_gl_area_new();
    gtk_gl_area_set_required_version(GTK_GL_AREA(area), 3, 3);
    gtk_gl_area_set_auto_render(GTK_GL_AREA(area), FALSE);
    gtk_widget_set_size_request(area, width, height);
    g_signal_connect(area, "render", G_CALLBACK(render), nullptr);
    gtk_widget_add_tick_callback(area, tick, nullptr, nullptr);
    gtk_window_set_child(GTK_WINDOW(window), area);
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3) {
        width = std::atoi(argv[1]);
        height = std::atoi(argv[2]);
    }
    GtkApplication* application = gtk_application_new("org.pellmoor.EmptyArea", G_APPLICATION_NON_UNIQUE);
    g_signal_connect(application, "activate", G_CALLBACK(activate), nullptr);
    char* toolkitArguments[] = {argv[0], nullptr};
    const int status = g_application_run(G_APPLICATION(application), 1, toolkitArguments);
    g_object_unref(application);
    return status;
}
