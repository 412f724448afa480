-- Runs once the user configuration is read and the camera placed: the
-- sample changes nothing of what start-up set; the flag shows that it ran.
SampleAutoexecRan = true
