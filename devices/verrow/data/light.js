// Verrow's panels are lit from the upper left, a little higher than most.
var LX = -0.53, LY = -0.85;
