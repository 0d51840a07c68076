// The scene: one lit cube under a fixed render state.
//
// SetupRenderState runs once, with the window's OpenGL context current.
// ReshapeView is the window's resize handler; DrawScene its display handler.
#pragma once

void SetupRenderState(void);
void ReshapeView(int width, int height);
void DrawScene(void);
