// The crash-recovery slot: `useAutosave` for the application root, whose clear function fills the
// flows' autosave seam; the controller and the recovery steps for anything that drives them itself.
export { useAutosave, type UseAutosaveOptions } from './useAutosave';
export {
  createAutosaveController,
  flushOnPageExit,
  DEFAULT_AUTOSAVE_INTERVAL_MS,
  type AutosaveController,
  type AutosaveControllerOptions,
  type AutosaveStore,
  type IntervalTimers,
  type NoCopyReason,
} from './autosaveController';
export {
  offerRecovery,
  readStartRecord,
  recoveryPrompt,
  markActiveTabDirty,
  type RecoveryAnswer,
} from './recovery';
export {
  readAutosave,
  writeAutosave,
  clearAutosave,
  isValidAutosaveRecord,
  AUTOSAVE_STORAGE_KEY,
  type AutosaveRecord,
} from './autosaveRecord';
export { formatAge } from './formatAge';
export { autosaveLinkFor, createAutosaveLink, type AutosaveLink } from './autosaveLink';
export { hostAutosaveCopy, type AutosaveCopyStore } from './autosaveCopy';
export {
  pageCrashCopyNotice,
  showNoCrashCopy,
  dismissCrashCopyNotice,
  createCrashCopyNotice,
  shownNoCopy,
  watchSavedTabs,
  type CrashCopyNotice,
  type NoCopyEntry,
} from './crashCopyNotice';
