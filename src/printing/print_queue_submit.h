#pragma once
// Handing a finished document to a print queue. A run spools its pages
// privately and submits them only when it ends well, so that a stopped run
// or one that drew nothing never reaches the printer.
#include <string>

// Submits the PDF file to the queue with `lp -d <queue> [-o media=<media>]
// <file>`, run through the one starter (base/program_run.h: from an
// argument list, as the account root works for). True when lp took the job
// (the file may then be removed: lp has sent it to the print system).
bool SubmitToPrintQueue(const std::string& queue, const std::string& media, const std::string& file);

// A finished run's document handed to its queue; a queue that would not take
// it (stopped, refusing jobs, gone) is reported as a printer error, since
// the run then printed nothing; an lp the system refused to start as the
// account is told so (message -102).
bool DeliverToPrintQueue(const std::string& queue, const std::string& media, const std::string& file);

// The program run in lp's place ("" restores lp); tests give a fake.
void SetPrintQueueProgram(const std::string& program);
