// The page script. Importing the store evaluates, in dependency order, the language detection, the switch
// that turns on patch recording, and the store holding the sample in that language with its dirty rule.
import '../model';
import './styles/index.css';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { getLocale, subscribeLocale } from '../i18n';
import { Root } from './Root';
import { applyStoredTheme } from './theme/themePreference';

// Before React draws anything, so that the first frame already has the chosen theme's colours.
applyStoredTheme();

// The engine picks the Han glyphs' regional forms and the spoken voice by the document's language.
const markLanguage = () => {
  document.documentElement.lang = getLocale() === 'zh' ? 'zh-CN' : 'en';
};
markLanguage();
subscribeLocale(markLanguage);

const container = document.getElementById('root');
if (container) {
  createRoot(container).render(
    <StrictMode>
      <Root />
    </StrictMode>,
  );
}
