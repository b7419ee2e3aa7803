// Placeholder until the renderer's shader lands.
