import type { ContentLanguage } from "../language";
import type { LegalDocument } from "./types";

/** The terms of service. */
export const termsOfService: Record<ContentLanguage, LegalDocument> = {
  en: {
    language: "en",
    lastUpdated: "Last updated: May 10, 2026",
    title: "Terms of Service",
    introduction:
      "These terms are the agreement between you and us when you use Tovik, in the browser or in the desktop app. We have kept them short and plain. By creating an account or using the service, you accept them.",
    sections: [
      {
        heading: "1. Your Content Belongs to You",
        blocks: [
          {
            kind: "paragraph",
            text: "You keep all rights to everything you write, draw and upload in Tovik: manuscripts, story bibles, maps, notes and files. We claim **no ownership** of your work.",
          },
          {
            kind: "paragraph",
            text: "To run the service you give us a limited permission to store your content, make copies for saving, history and backups, and show it to you and to the people you share it with. This permission exists only to provide Tovik to you and ends when you delete the content or your account.",
          },
        ],
      },
      {
        heading: "2. What We Do With Your Data",
        blocks: [
          {
            kind: "paragraph",
            text: "We handle your data as our Privacy Policy describes. In short:",
          },
          {
            kind: "list",
            items: [
              "We **do not sell** your data or your content.",
              "We **do not train AI models** on your work.",
              "We do not show advertising and do not use third-party trackers.",
              "We look at your content only when you ask us to help with a problem, or when the law requires it.",
            ],
          },
        ],
      },
      {
        heading: "3. Your Responsibilities",
        blocks: [
          {
            kind: "list",
            items: [
              "**Your account:** keep your password safe. You are responsible for what happens under your account.",
              "**Your uploads:** upload only material you have the right to use, and nothing that is unlawful.",
              "**Your collaborators:** when you share a project, you decide who gets access and with which role. Editors can change the project, and anyone with a public link can read a public project.",
              "**Fair use:** do not try to break into other accounts or projects, disrupt the service, or overload it with automated requests. Each account has a storage allowance for uploaded files.",
            ],
          },
        ],
      },
      {
        heading: "4. Service Availability",
        blocks: [
          {
            kind: "paragraph",
            text: "We work to keep Tovik reliable and your work safe, but we cannot promise that the service will always be available or free of errors. Maintenance, updates and events beyond our control can interrupt it.",
          },
          {
            kind: "list",
            items: [
              "**Keep your own copies:** use the backup archive and the export formats regularly, especially before large changes.",
              "**Work offline:** the desktop app keeps working without a network and sends your changes when the connection returns.",
              "**Features change:** we may add, change or remove features. When we remove something you rely on, we will tell you in advance where we can.",
            ],
          },
          {
            kind: "paragraph",
            text: "Tovik is provided **as is**. As far as the law allows, we are not liable for indirect losses, or for losses caused by outages or lost data that your own backups would have prevented.",
          },
        ],
      },
      {
        heading: "5. Termination",
        blocks: [
          {
            kind: "paragraph",
            text: "You can stop using Tovik at any time. Deleting your account in Settings removes your profile, your projects with their chapters, story bibles and files, your memberships and your sessions.",
          },
          {
            kind: "paragraph",
            text: "We may suspend or close an account that seriously or repeatedly breaks these terms. Unless the law or the safety of others prevents it, we will tell you first and give you the chance to export your work.",
          },
        ],
      },
      {
        heading: "6. Changes to These Terms",
        blocks: [
          {
            kind: "paragraph",
            text: "We may update these terms as Tovik changes. The date at the top shows the latest version. When a change matters to how we treat your content or data, we will announce it before it takes effect. If you keep using Tovik after that, the new terms apply; if you do not agree, you can export your work and delete your account.",
          },
        ],
      },
      {
        heading: "7. Contact",
        blocks: [
          {
            kind: "contact",
            before: "Questions about these terms, or need help with your account? Write to us at",
            mailbox: "support",
            after: ".",
          },
        ],
      },
    ],
  },
  es: {
    language: "es",
    lastUpdated: "Última actualización: 10 de mayo de 2026",
    title: "Términos de Servicio",
    introduction:
      "Estos términos son el acuerdo entre tú y nosotros cuando usas Tovik, ya sea en el navegador o en la aplicación de escritorio. Los hemos querido breves y claros. Al crear una cuenta o usar el servicio, los aceptas.",
    sections: [
      {
        heading: "1. Tu Contenido Te Pertenece",
        blocks: [
          {
            kind: "paragraph",
            text: "Conservas todos los derechos sobre lo que escribes, dibujas y subes a Tovik: manuscritos, biblias de la historia, mapas, notas y archivos. **No reclamamos la propiedad** de tu obra.",
          },
          {
            kind: "paragraph",
            text: "Para prestar el servicio nos concedes un permiso limitado para almacenar tu contenido, hacer copias para el guardado, el historial y las copias de seguridad, y mostrártelo a ti y a las personas con quienes lo compartes. Este permiso existe solo para ofrecerte Tovik y termina cuando borras el contenido o tu cuenta.",
          },
        ],
      },
      {
        heading: "2. Qué Hacemos Con Tus Datos",
        blocks: [
          {
            kind: "paragraph",
            text: "Tratamos tus datos tal como describe nuestra Política de Privacidad. En resumen:",
          },
          {
            kind: "list",
            items: [
              "**No vendemos** tus datos ni tu contenido.",
              "**No entrenamos modelos de IA** con tu obra.",
              "No mostramos publicidad ni usamos rastreadores de terceros.",
              "Solo consultamos tu contenido cuando nos pides ayuda con un problema o cuando la ley lo exige.",
            ],
          },
        ],
      },
      {
        heading: "3. Tus Responsabilidades",
        blocks: [
          {
            kind: "list",
            items: [
              "**Tu cuenta:** protege tu contraseña. Eres responsable de lo que ocurra con tu cuenta.",
              "**Lo que subes:** sube solo material que tengas derecho a usar, y nada que sea ilícito.",
              "**Tus colaboradores:** cuando compartes un proyecto, decides quién accede y con qué rol. Los editores pueden modificar el proyecto, y cualquiera con el enlace puede leer un proyecto público.",
              "**Uso razonable:** no intentes entrar en cuentas o proyectos ajenos, alterar el servicio ni saturarlo con peticiones automatizadas. Cada cuenta dispone de un espacio limitado para los archivos que sube.",
            ],
          },
        ],
      },
      {
        heading: "4. Disponibilidad del Servicio",
        blocks: [
          {
            kind: "paragraph",
            text: "Trabajamos para que Tovik sea fiable y tu obra esté a salvo, pero no podemos garantizar que el servicio esté siempre disponible ni libre de errores. El mantenimiento, las actualizaciones y circunstancias ajenas a nuestro control pueden interrumpirlo.",
          },
          {
            kind: "list",
            items: [
              "**Guarda tus propias copias:** usa con regularidad el archivo de copia de seguridad y los formatos de exportación, sobre todo antes de cambios importantes.",
              "**Trabaja sin conexión:** la aplicación de escritorio sigue funcionando sin red y envía tus cambios cuando vuelve la conexión.",
              "**Las funciones cambian:** podemos añadir, modificar o retirar funciones. Cuando retiremos algo en lo que te apoyas, te avisaremos con antelación siempre que podamos.",
            ],
          },
          {
            kind: "paragraph",
            text: "Tovik se ofrece **tal cual**. En la medida en que la ley lo permita, no respondemos de pérdidas indirectas ni de pérdidas causadas por interrupciones o datos perdidos que tus propias copias de seguridad habrían evitado.",
          },
        ],
      },
      {
        heading: "5. Terminación",
        blocks: [
          {
            kind: "paragraph",
            text: "Puedes dejar de usar Tovik cuando quieras. Al eliminar tu cuenta desde los ajustes se borran tu perfil, tus proyectos con sus capítulos, biblias y archivos, tus membresías y tus sesiones.",
          },
          {
            kind: "paragraph",
            text: "Podemos suspender o cerrar una cuenta que incumpla estos términos de forma grave o reiterada. Salvo que la ley o la seguridad de otras personas lo impidan, te avisaremos antes y te daremos la oportunidad de exportar tu obra.",
          },
        ],
      },
      {
        heading: "6. Cambios en Estos Términos",
        blocks: [
          {
            kind: "paragraph",
            text: "Podemos actualizar estos términos a medida que Tovik cambie. La fecha de arriba indica la versión vigente. Cuando un cambio afecte a cómo tratamos tu contenido o tus datos, lo anunciaremos antes de que entre en vigor. Si sigues usando Tovik después, se aplicarán los nuevos términos; si no estás de acuerdo, puedes exportar tu obra y eliminar tu cuenta.",
          },
        ],
      },
      {
        heading: "7. Contacto",
        blocks: [
          {
            kind: "contact",
            before: "¿Tienes preguntas sobre estos términos o necesitas ayuda con tu cuenta? Escríbenos a",
            mailbox: "support",
            after: ".",
          },
        ],
      },
    ],
  },
};
