import type { ContentLanguage } from "../language";
import type { LegalDocument } from "./types";

/**
 * The privacy policy. It describes what this software stores and where: the
 * Tovik backend service that this deployment runs (accounts, projects and
 * everything in them, files, history), the desktop app's local database, and
 * the browser's own storage. Keep it in step with the code when any of these
 * change.
 */
export const privacyPolicy: Record<ContentLanguage, LegalDocument> = {
  en: {
    language: "en",
    lastUpdated: "Last updated: May 10, 2026",
    title: "Privacy Policy",
    introduction:
      "Tovik is a workspace for writing novels, so almost everything it stores is something you wrote. This policy explains what we keep, where it is kept, what we do with it and how you can take it with you or delete it.",
    sections: [
      {
        heading: "The Short Version",
        blocks: [
          {
            kind: "list",
            items: [
              "**Your stories stay yours.** We store your work so that you can reach it from your devices and share it with the people you choose. We do not sell it, and we do not use it to train AI.",
              "**No trackers.** Tovik has no advertising, no third-party analytics and no tracking cookies.",
              "**Our own server.** Your account and your projects are kept on the Tovik backend service that we run, not in a third-party cloud database.",
              "**You are in control.** You can export, back up or delete any project, and delete your account with all its data, whenever you like.",
            ],
          },
        ],
      },
      {
        heading: "What We Collect",
        blocks: [
          {
            kind: "list",
            items: [
              "**Account:** your e-mail address and your password, which is stored only as a one-way hash and never in readable form, plus when you signed up and last signed in. While you are signed in, the server keeps a record of your session.",
              "**Profile:** the name, language, experience level, favourite genre and first project name you give us, an optional picture, and how much storage your files use.",
              "**Your work:** projects with their title, description, genre and settings (such as your daily word goal and timer length); chapters with their text and word counts; every story-bible and planning entry (characters, locations, items, lore and diagrams, encyclopedia entries, research, story arcs, relationship trees, timelines, calendars, ideas and maps); and the files and drawings you upload, with their names, sizes and types.",
              "**Change history:** every change to a chapter or story-bible entry is recorded with a copy of the entry, who made the change and when, so that earlier versions can be restored. Records older than 30 days are removed.",
              "**Sharing:** who is a member of which project and in what role, invitations (including the e-mail address a project was shared with), invite links and whether a project is public.",
              "**Live collaboration:** while you edit a shared text, your name, a colour and your cursor position are passed to the others editing it, and people viewing a project can see that you are there. These signals are relayed, not stored.",
            ],
          },
          {
            kind: "paragraph",
            text: "The server uses your network address only in memory, to limit repeated requests such as sign-in attempts; it does not store it. If a request fails, a short error line with the address of the request (not its content) may be written to the server's log.",
          },
        ],
      },
      {
        heading: "How We Use It",
        blocks: [
          {
            kind: "list",
            items: [
              "**To run the service:** to sign you in, show and save your projects, keep your history, and share projects with the people you chose.",
              "**To protect it:** to keep out people who have no access to a project and to stop abuse, such as repeated sign-in attempts.",
              "**To help you:** when you write to us about a problem, we look at what is needed to solve it, and only with your permission.",
            ],
          },
          {
            kind: "paragraph",
            text: "Tovik contains no telemetry: the application does not report how you use it. If we want to understand which features are used, we will rely on anonymized counts on our own server or on voluntary surveys, never on the text of your work. We never use your content for advertising or to train AI models.",
          },
        ],
      },
      {
        heading: "Your Content & Copyright",
        blocks: [
          {
            kind: "paragraph",
            text: "Everything you write, draw or upload remains yours. Storing it gives us no rights to it beyond what is needed to keep it, show it to you and to the people you share it with, and back it up.",
          },
          {
            kind: "list",
            items: [
              "**Private by default:** a project is visible only to you until you invite someone, enable its invite link or make it public.",
              "**Shared projects:** members see and, as editors, change the project in their role. The owner decides who has access and can withdraw it.",
              "**Public projects:** anyone with the link can read a public project, and can edit it if you chose the editor role for public visitors.",
            ],
          },
        ],
      },
      {
        heading: "Data Storage & Security",
        blocks: [
          {
            kind: "list",
            items: [
              "**On our server:** accounts, profiles, projects, chapters, story-bible entries, history, sharing settings and the files you upload are kept in the database and file storage of the Tovik backend service. Uploaded files sit in private storage and are served only to people with access to the project, through signed addresses that expire.",
              "**Access rules:** the server checks every request against your role in the project; people without access cannot read or change your work.",
              "**Passwords and sessions:** passwords are stored as Argon2id hashes and the tokens that keep you signed in as one-way hashes; signing out ends the session on the server at once.",
              "**On your desktop:** the desktop app keeps a copy of the projects you opened and any changes made while offline in a local SQLite database in the app's data folder, so that you can keep working without a network, and it remembers its window size and position. This copy stays on your computer until you remove the app's data.",
              "**In your browser:** the site keeps your sign-in session, your theme, language and active project, the layout of the sidebar and the manuscript's appearance settings, your recent mentions, and the text of a chapter that has not been saved yet, which is removed once the save succeeds. The active project is also kept in a cookie of our own so that the workspace opens where you left it.",
            ],
          },
          {
            kind: "paragraph",
            text: "No system is perfectly secure. Keep your password to yourself, and use the backup feature for copies of your projects that you keep yourself.",
          },
        ],
      },
      {
        heading: "Third-Party Services",
        blocks: [
          {
            kind: "paragraph",
            text: "Tovik does not send your data to other companies: there are no advertising networks, analytics services or social-media plug-ins, and the fonts and scripts of the application are served by us. Third parties come into play only through content you add yourself:",
          },
          {
            kind: "list",
            items: [
              "**Embedded videos:** a YouTube video placed in a text is loaded from YouTube when it is shown, and YouTube's own privacy policy applies.",
              "**Images by address:** an image added by its web address is loaded from the site that hosts it.",
              "**Links:** links you open leave Tovik and are handled by your browser.",
            ],
          },
          {
            kind: "paragraph",
            text: "The desktop app asks our download server once after it starts whether a newer version exists.",
          },
        ],
      },
      {
        heading: "Your Rights",
        blocks: [
          {
            kind: "list",
            items: [
              "**Access and portability:** export any project as DOCX, PDF, EPUB or Markdown, or download it complete with its files as a backup archive.",
              "**Correction:** change your profile and your work at any time in the workspace.",
              "**Deletion:** delete any project you own, or delete your account in Settings. Deleting your account removes your profile, your projects with everything in them, your files, your memberships and your sessions in one step. Changes you made in other people's projects stay in their history, without your name.",
              "**Questions and objections:** write to us and we will answer within 30 days.",
            ],
          },
          {
            kind: "paragraph",
            text: "Depending on where you live, data protection law may give you further rights, and you may complain to your data protection authority.",
          },
        ],
      },
      {
        heading: "Contact",
        blocks: [
          {
            kind: "contact",
            before: "Questions about this policy or about your data? Write to us at",
            mailbox: "privacy",
            after: ".",
          },
        ],
      },
    ],
  },
  es: {
    language: "es",
    lastUpdated: "Última actualización: 10 de mayo de 2026",
    title: "Política de Privacidad",
    introduction:
      "Tovik es un espacio de trabajo para escribir novelas, así que casi todo lo que guarda es algo que has escrito tú. Esta política explica qué guardamos, dónde, para qué lo usamos y cómo puedes llevártelo o borrarlo.",
    sections: [
      {
        heading: "La Versión Corta",
        blocks: [
          {
            kind: "list",
            items: [
              "**Tus historias son tuyas.** Guardamos tu obra para que puedas acceder a ella desde tus dispositivos y compartirla con quien tú elijas. No la vendemos ni la usamos para entrenar IA.",
              "**Sin rastreadores.** Tovik no tiene publicidad, ni analítica de terceros, ni cookies de seguimiento.",
              "**Nuestro propio servidor.** Tu cuenta y tus proyectos se guardan en el servicio de Tovik que gestionamos nosotros, no en una base de datos en la nube de un tercero.",
              "**Tú tienes el control.** Puedes exportar, copiar o borrar cualquier proyecto, y eliminar tu cuenta con todos sus datos, cuando quieras.",
            ],
          },
        ],
      },
      {
        heading: "Qué Recopilamos",
        blocks: [
          {
            kind: "list",
            items: [
              "**Cuenta:** tu dirección de correo y tu contraseña, que solo se guarda como un hash irreversible y nunca de forma legible, además de la fecha de alta y la de tu último acceso. Mientras tienes la sesión iniciada, el servidor guarda un registro de esa sesión.",
              "**Perfil:** el nombre, el idioma, el nivel de experiencia, el género favorito y el nombre del primer proyecto que nos indicas, una imagen opcional y el espacio que ocupan tus archivos.",
              "**Tu obra:** los proyectos con su título, descripción, género y ajustes (como tu objetivo diario de palabras o la duración del temporizador); los capítulos con su texto y su número de palabras; todas las fichas de la biblia y de planificación (personajes, ubicaciones, objetos, lore y diagramas, entradas de la enciclopedia, investigación, arcos narrativos, árboles de relaciones, líneas de tiempo, calendarios, ideas y mapas); y los archivos y dibujos que subes, con su nombre, tamaño y tipo.",
              "**Historial de cambios:** cada cambio en un capítulo o en una ficha se registra con una copia de la ficha, quién hizo el cambio y cuándo, para poder restaurar versiones anteriores. Los registros de más de 30 días se eliminan.",
              "**Uso compartido:** quién es miembro de cada proyecto y con qué rol, las invitaciones (incluida la dirección de correo con la que se compartió un proyecto), los enlaces de invitación y si un proyecto es público.",
              "**Colaboración en directo:** mientras editas un texto compartido, tu nombre, un color y la posición de tu cursor se transmiten a quienes lo editan contigo, y quienes están viendo un proyecto pueden ver que estás ahí. Estas señales se retransmiten, no se guardan.",
            ],
          },
          {
            kind: "paragraph",
            text: "El servidor usa tu dirección de red solo en memoria, para limitar peticiones repetidas como los intentos de inicio de sesión; no la guarda. Si una petición falla, puede escribirse en el registro del servidor una breve línea de error con la ruta de la petición (no su contenido).",
          },
        ],
      },
      {
        heading: "Cómo Lo Usamos",
        blocks: [
          {
            kind: "list",
            items: [
              "**Para prestar el servicio:** iniciar tu sesión, mostrar y guardar tus proyectos, conservar tu historial y compartir proyectos con las personas que elijas.",
              "**Para protegerlo:** impedir el acceso a quien no tiene permiso sobre un proyecto y frenar abusos, como los intentos repetidos de inicio de sesión.",
              "**Para ayudarte:** cuando nos escribes por un problema, consultamos lo necesario para resolverlo, y solo con tu permiso.",
            ],
          },
          {
            kind: "paragraph",
            text: "Tovik no incluye telemetría: la aplicación no informa de cómo la usas. Si queremos saber qué funciones se usan, recurriremos a recuentos anonimizados en nuestro propio servidor o a encuestas voluntarias, nunca al texto de tu obra. Jamás usamos tu contenido para publicidad ni para entrenar modelos de IA.",
          },
        ],
      },
      {
        heading: "Tu Contenido y Derechos de Autor",
        blocks: [
          {
            kind: "paragraph",
            text: "Todo lo que escribes, dibujas o subes sigue siendo tuyo. Guardarlo no nos da sobre ello más derechos que los necesarios para conservarlo, mostrártelo a ti y a las personas con quienes lo compartes, y hacer copias de seguridad.",
          },
          {
            kind: "list",
            items: [
              "**Privado por defecto:** un proyecto solo lo ves tú hasta que invitas a alguien, activas su enlace de invitación o lo haces público.",
              "**Proyectos compartidos:** los miembros ven el proyecto y, si son editores, lo modifican según su rol. El propietario decide quién tiene acceso y puede retirarlo.",
              "**Proyectos públicos:** cualquiera con el enlace puede leer un proyecto público, y editarlo si elegiste el rol de editor para los visitantes.",
            ],
          },
        ],
      },
      {
        heading: "Almacenamiento de Datos y Seguridad",
        blocks: [
          {
            kind: "list",
            items: [
              "**En nuestro servidor:** las cuentas, los perfiles, los proyectos, los capítulos, las fichas de la biblia, el historial, los ajustes de uso compartido y los archivos que subes se guardan en la base de datos y en el almacenamiento de archivos del servicio de Tovik. Los archivos subidos están en un almacenamiento privado y solo se entregan a quienes tienen acceso al proyecto, mediante direcciones firmadas que caducan.",
              "**Reglas de acceso:** el servidor comprueba cada petición según tu rol en el proyecto; quien no tiene acceso no puede leer ni modificar tu obra.",
              "**Contraseñas y sesiones:** las contraseñas se guardan como hashes Argon2id y los tokens que mantienen abierta tu sesión, como hashes irreversibles; al cerrar sesión, esta termina en el servidor de inmediato.",
              "**En tu ordenador:** la aplicación de escritorio guarda una copia de los proyectos que has abierto y de los cambios hechos sin conexión en una base de datos SQLite local, dentro de la carpeta de datos de la aplicación, para que puedas seguir trabajando sin red, y recuerda el tamaño y la posición de su ventana. Esa copia permanece en tu ordenador hasta que borres los datos de la aplicación.",
              "**En tu navegador:** el sitio guarda tu sesión, tu tema, tu idioma y tu proyecto activo, la disposición de la barra lateral y los ajustes de apariencia del manuscrito, tus menciones recientes y el texto de un capítulo que aún no se ha guardado, que se elimina en cuanto el guardado se completa. El proyecto activo se guarda además en una cookie propia para que el espacio de trabajo se abra donde lo dejaste.",
            ],
          },
          {
            kind: "paragraph",
            text: "Ningún sistema es completamente seguro. No compartas tu contraseña y usa la función de copia de seguridad para conservar tú mismo copias de tus proyectos.",
          },
        ],
      },
      {
        heading: "Servicios de Terceros",
        blocks: [
          {
            kind: "paragraph",
            text: "Tovik no envía tus datos a otras empresas: no hay redes publicitarias, servicios de analítica ni complementos de redes sociales, y las fuentes y los scripts de la aplicación los servimos nosotros. Los terceros solo intervienen a través del contenido que añades tú:",
          },
          {
            kind: "list",
            items: [
              "**Vídeos incrustados:** un vídeo de YouTube insertado en un texto se carga desde YouTube al mostrarse, y se aplica la política de privacidad de YouTube.",
              "**Imágenes por dirección:** una imagen añadida mediante su dirección web se carga desde el sitio que la aloja.",
              "**Enlaces:** los enlaces que abres salen de Tovik y los gestiona tu navegador.",
            ],
          },
          {
            kind: "paragraph",
            text: "La aplicación de escritorio pregunta una vez, tras arrancar, a nuestro servidor de descargas si existe una versión más reciente.",
          },
        ],
      },
      {
        heading: "Tus Derechos",
        blocks: [
          {
            kind: "list",
            items: [
              "**Acceso y portabilidad:** exporta cualquier proyecto a DOCX, PDF, EPUB o Markdown, o descárgalo completo, con sus archivos, como archivo de copia de seguridad.",
              "**Rectificación:** modifica tu perfil y tu obra en cualquier momento desde el espacio de trabajo.",
              "**Supresión:** borra cualquier proyecto del que seas propietario, o elimina tu cuenta desde los ajustes. Al eliminar la cuenta se borran de una vez tu perfil, tus proyectos con todo su contenido, tus archivos, tus membresías y tus sesiones. Los cambios que hiciste en proyectos de otras personas siguen en su historial, sin tu nombre.",
              "**Preguntas y oposición:** escríbenos y te responderemos en un plazo de 30 días.",
            ],
          },
          {
            kind: "paragraph",
            text: "Según dónde vivas, la normativa de protección de datos puede reconocerte otros derechos, y puedes presentar una reclamación ante tu autoridad de protección de datos.",
          },
        ],
      },
      {
        heading: "Contacto",
        blocks: [
          {
            kind: "contact",
            before: "¿Tienes preguntas sobre esta política o sobre tus datos? Escríbenos a",
            mailbox: "privacy",
            after: ".",
          },
        ],
      },
    ],
  },
};
