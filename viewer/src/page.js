// The page's script: the viewer, and the self-check of the program it carries.
import './main.js';
import './program-check.js';
