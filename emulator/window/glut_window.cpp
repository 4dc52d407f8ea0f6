/*
 * Runs the GLUT window on its own thread. It opens the window and sets up one fixed-size texture;
 * then a 16 ms timer applies pending title, position and icon requests and uploads the newest
 * stored frame into the texture's top-left corner. Key presses go to the shared key queue. A close
 * sets closeRequested, closes the queue and wakes waiters, and that also stops the timer. Before
 * the main loop, the desktop size and windowExists are published under the state's mutex.
 */
#include "key_text.h"
#include "window_icon.h"
#include "window_state.h"
#include "x11_window.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// GLUT callbacks carry no user data; this is the one window of the run, touched only on the
// GLUT thread.
WindowState* window = nullptr;

// Frames larger than 1024 x 512 are cut to it; smaller ones are drawn from a sub-rectangle of the
// texture.
constexpr int kTextureWidth = 1024;
constexpr int kTextureHeight = 512;
constexpr unsigned kTimerMs = 16;

// What the texture holds now; frameNumber lets the timer skip a frame it has already uploaded.
struct Shown {
    GLuint texture = 0;
    uint64_t frameNumber = 0;
    int width = 0;  // of the frame in the texture
    int height = 0;
} shown;

// Empty text, as for a modifier key pressed alone, is not queued.
void queueKey(std::string key) {
    if (!key.empty()) pushKey(window->keys, std::move(key));
}

void onKeyboard(unsigned char key, int, int) { queueKey(ordinaryKeyText(key)); }
void onSpecial(int key, int, int) { queueKey(specialKeyText(key, glutGetModifiers())); }

void onClose() {
    window->closeRequested = true;
    closeKeyQueue(window->keys);
    window->changed.notify_all();
}

void onReshape(int width, int height) { glViewport(0, 0, width, height); }

// Only the filled part of the texture is sampled: a 527 x 280 frame gives right = 527 / 1024,
// about 0.515, and bottom = 280 / 512, about 0.547.
void onDisplay() {
    glClear(GL_COLOR_BUFFER_BIT);
    if (shown.width > 0 && shown.height > 0) {
        const float right = static_cast<float>(shown.width) / kTextureWidth;
        const float bottom = static_cast<float>(shown.height) / kTextureHeight;
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, shown.texture);
        glBegin(GL_QUADS);  // the projection puts y = 0 at the top, like the image's row 0
        glTexCoord2f(0, 0), glVertex2f(0, 0);
        glTexCoord2f(right, 0), glVertex2f(1, 0);
        glTexCoord2f(right, bottom), glVertex2f(1, 1);
        glTexCoord2f(0, bottom), glVertex2f(0, 1);
        glEnd();
    }
    glutSwapBuffers();
}

// The swap takes the requests out under the lock and leaves the shared set empty, so the GLUT
// calls run without holding the lock.
void carryOutRequests() {
    WindowRequests requests;
    {
        std::lock_guard lock(window->mutex);
        std::swap(requests, window->requests);
    }
    if (requests.title) glutSetWindowTitle(requests.title->c_str());
    if (requests.position) glutPositionWindow(requests.position->first, requests.position->second);
    if (requests.icon) setCurrentWindowIcon(windowIconProperty());
}

void showNewestScreen() {
    const Frame* frame = showNewestFrame(window->frames);
    // The same number means this frame is already in the texture.
    if (!frame || frame->number == shown.frameNumber) return;
    shown.frameNumber = frame->number;
    const int width = std::min(frame->width, kTextureWidth);
    const int height = std::min(frame->height, kTextureHeight);
    // The window is resized only when the size changes, and never to zero.
    if (width != shown.width || height != shown.height) {
        if (width > 0 && height > 0) glutReshapeWindow(width, height);
        shown.width = width;
        shown.height = height;
    }
    if (width > 0 && height > 0) {
        glBindTexture(GL_TEXTURE_2D, shown.texture);
        // The row length is the frame's full width, so a frame wider than the texture still
        // unpacks row by row while only its left part is uploaded.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, frame->width);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        frame->pixels.data());
    }
    glutPostRedisplay();
}

void onTimer(int) {
    // Returning without arming the timer again stops all updates after a close.
    if (window->closeRequested) return;
    carryOutRequests();
    showNewestScreen();
    glutTimerFunc(kTimerMs, onTimer, 0);
}

void setUpTexture() {
    glGenTextures(1, &shown.texture);
    glBindTexture(GL_TEXTURE_2D, shown.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureWidth, kTextureHeight, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Maps x from 0 to 1 left to right and y from 0 to 1 top to bottom, matching the quad's
    // corners in onDisplay.
    glOrtho(0, 1, 1, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
}

}  // namespace

void runGlutWindow(WindowState& state, int argc, char** argv) {
    window = &state;
    glutInit(&argc, argv);
    // A close must reach onClose and leave the ending to the logic thread.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(950, 504);
    glutInitWindowPosition(0, 0);
    glutCreateWindow("Velkor");
    // GLEW loads against the context made by glutCreateWindow. On failure, _exit ends the whole
    // process from this thread after output is flushed.
    const GLenum glew = glewInit();
    if (glew != GLEW_OK) {
        std::fprintf(stderr, "velkor: cannot load OpenGL: %s\n", reinterpret_cast<const char*>(glewGetErrorString(glew)));
        std::fflush(nullptr);
        _exit(1);
    }
    setUpTexture();
    glutDisplayFunc(onDisplay);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutSpecialFunc(onSpecial);
    glutCloseFunc(onClose);
    glutTimerFunc(kTimerMs, onTimer, 0);
    {
        // Set together under the lock before the notify, so a thread waiting on changed sees the
        // desktop size once windowExists is true.
        std::lock_guard lock(state.mutex);
        state.desktopWidth = glutGet(GLUT_SCREEN_WIDTH);
        state.desktopHeight = glutGet(GLUT_SCREEN_HEIGHT);
        state.windowExists = true;
    }
    state.changed.notify_all();
    glutMainLoop();
}
