// The little that FreeGLUT does not do, in Xlib (whose headers stay inside x11_window.cpp).
#pragma once

#include <string>
#include <vector>

// False, with the reason, when no X display can be opened (FreeGLUT would exit on its own).
bool checkX11Display(std::string& problem);
// Sets _NET_WM_ICON on the current GLX drawable; call on the GLUT thread with its window current.
void setCurrentWindowIcon(const std::vector<unsigned long>& property);
