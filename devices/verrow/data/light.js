// Verrow's panels are lit from a little higher than the shared dome's light.
LX = -0.53;
LY = -0.85;
