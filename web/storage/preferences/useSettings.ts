import { useCallback, useEffect, useRef, useState } from 'react';
import { createPreferences, type Preferences, type PreferencesOptions } from './preferences';
import type { AppSettings } from './settings';

export interface UseSettings {
  settings: AppSettings;
  update(partial: Partial<AppSettings>): void;
  reset(): void;
}

/**
 * The root's preferences. The font size and the recent list's limit are applied once on the first
 * showing; a new autosave period reaches the autosave through the returned settings.
 */
export function useSettings(options: PreferencesOptions = {}): UseSettings {
  const [preferences] = useState<Preferences>(() => createPreferences(options));
  const [settings, setSettings] = useState(() => preferences.current());
  const applied = useRef(false);

  useEffect(() => {
    if (applied.current) return;
    applied.current = true;
    preferences.applyAtStart();
  }, [preferences]);

  const update = useCallback(
    (partial: Partial<AppSettings>) => setSettings(preferences.update(partial)),
    [preferences],
  );
  const reset = useCallback(() => setSettings(preferences.reset()), [preferences]);
  return { settings, update, reset };
}
