// ThreadSanitizer reports outside our code that this suite runs into. Only read by a
// ThreadSanitizer build.
//
// - JUCE hands messages to its message thread through a queue guarded by a
//   priority-inheritance mutex plus a socket; ThreadSanitizer does not see that hand-over, so
//   everything a message carries (and the work run inside it) looks unordered against the
//   thread that posted it. The same holds for the message manager's own pointer, read by
//   callers before they post and cleared when the manager is deleted after the loop ends.
// - A graph rebuild sets the output node's parent graph again, to the same value, while the
//   audio thread reads it.
// - glog works out the time zone through libc's tzset, which is not instrumented.
extern "C" const char* __tsan_default_suppressions() {
  return "race:juce::InternalMessageQueue\n"
         "race:juce::AsyncFunctionCallback\n"
         "race:juce::MessageManager::deleteInstance\n"
         "race:juce::AudioProcessorGraph::AudioGraphIOProcessor::setParentGraph\n"
         "race:google::LogMessageTime::CalcGmtOffset\n";
}
